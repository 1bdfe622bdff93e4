// kestravin-cli upload and download against the simulated receiver on a pseudo-terminal,
// with the link's time-outs and (through the test knob) its pauses scaled down; one download
// runs at the receiver's real pauses and time-outs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/child_process.hpp"
#include "image/chunk_chain.hpp"
#include "link/com_port.hpp"
#include "link/link_timings.hpp"
#include "support/byte_order.hpp"
#include "support/crc32.hpp"
#include "support/image_builder.hpp"
#include "support/run_command.hpp"
#include "support/temp_dir.hpp"

namespace kestravin {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::TempDir;

// Short enough for a quick run, long enough for a loaded machine with sanitizers.
constexpr const char* kScale = "0.2";
constexpr auto kRunLimit = 120s;
constexpr std::uint32_t kCodeId = 0x01FE0100;

// A simulated receiver with its flash in a file; ended (if still running) on destruction.
class Receiver {
 public:
  Receiver(const std::string& flash, std::vector<std::string> extra = {})
      : process_(KESTRAVIN_STBSIM, Args(flash, std::move(extra))) {
    if (process_.WaitForOut("\n", 20s)) port_ = process_.Out().substr(0, process_.Out().find('\n'));
  }
  ~Receiver() {
    process_.Signal(SIGTERM);
    process_.Wait(10s);
  }

  const std::string& Port() const { return port_; }
  ChildProcess& Process() { return process_; }

 private:
  static std::vector<std::string> Args(const std::string& flash, std::vector<std::string> extra) {
    std::vector<std::string> args = {"--flash", flash};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }

  ChildProcess process_;
  std::string port_;
};

struct CliRun {
  std::optional<int> status;  // nothing: it did not end within the limit
  std::string err;
  std::string out;
};

CliRun Cli(std::vector<std::string> args) {
  args.insert(args.end(), {"--timeout-scale", "1"});
  ChildProcess cli(KESTRAVIN_CLI, args);
  CliRun run;
  run.status = cli.Wait(kRunLimit);
  run.err = cli.Err();
  run.out = cli.Out();
  return run;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The CLI's reason ("kestravin-cli: TEXT") when a message ("TITLE: TEXT") already said it;
// empty when nothing was said twice.
std::string RepeatedReason(const std::string& err) {
  const std::string cli = "kestravin-cli: ";
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < err.size();) {
    const std::size_t end = std::min(err.find('\n', start), err.size());
    lines.push_back(err.substr(start, end - start));
    start = end + 1;
  }
  for (const std::string& reason : lines) {
    if (!reason.starts_with(cli)) continue;
    const std::string text = reason.substr(cli.size());
    for (const std::string& message : lines) {
      if (!message.starts_with(cli) && message.ends_with(": " + text)) return text;
    }
  }
  return {};
}

// Each chunk's bytes (header and contents, length + 16) by id; empty when the chain is broken.
std::map<std::uint32_t, std::vector<std::uint8_t>> ChunkBytes(
    const std::vector<std::uint8_t>& image) {
  const ChunkChainScan scan = ScanChunkChain(image);
  std::map<std::uint32_t, std::vector<std::uint8_t>> chunks;
  if (scan.count == 0) return chunks;
  for (const VisitedChunk& c : scan.visited) {
    const auto begin = image.begin() + static_cast<std::ptrdiff_t>(c.offset);
    chunks[c.header.id] = {begin, begin + c.header.length + 16};
  }
  return chunks;
}

// Changes a byte of the chunk's contents and stamps its crc again: a valid, edited chunk.
void EditChunk(std::vector<std::uint8_t>& image, std::uint32_t id) {
  const ChunkChainScan scan = ScanChunkChain(image);
  for (const VisitedChunk& c : scan.visited) {
    if (c.header.id != id) continue;
    image[c.offset + 300] ^= 0x5A;
    const auto covered = std::span(image).subspan(c.offset + 16, c.header.length);
    StoreBe32(image.data() + c.offset + 12, Crc32Mpeg2(covered));
  }
}

// The bytes of each direction of a transfer log, in order. Every line must have the log's
// form, the clock must not run backwards, and a burst must not be cut: neighbouring lines
// go in opposite directions.
struct Replayed {
  std::vector<std::uint8_t> toReceiver;
  std::vector<std::uint8_t> fromReceiver;
  std::string problem;  // the first line that breaks a rule
};

std::string Text(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

// "S.mmm D HH HH ...": a dump's line is too long for a regular expression.
bool WellFormed(const std::string& line) {
  const std::size_t space = line.find(' ');
  if (space == std::string::npos || space < 5 || line[space - 4] != '.') return false;
  for (std::size_t i = 0; i < space; ++i) {
    if (i != space - 4 && std::isdigit(static_cast<unsigned char>(line[i])) == 0) return false;
  }
  const std::string bytes = line.substr(space + 2);
  if (space + 2 >= line.size() || (line[space + 1] != '>' && line[space + 1] != '<') ||
      bytes.size() % 3 != 0 || bytes.empty()) {
    return false;
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    const bool ok = i % 3 == 0 ? c == ' ' : (std::isdigit(c) != 0 || (c >= 'a' && c <= 'f'));
    if (!ok) return false;
  }
  return true;
}

Replayed Replay(const std::string& text) {
  Replayed out;
  std::istringstream lines(text);
  double clock = 0.0;
  char last = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    double seconds = 0.0;
    char direction = 0;
    words >> seconds >> direction;
    if (!WellFormed(line) || seconds < clock || direction == last) {
      out.problem = line.substr(0, 60);
      return out;
    }
    clock = seconds;
    last = direction;
    auto& bytes = direction == '>' ? out.toReceiver : out.fromReceiver;
    for (std::string hex; words >> hex;)
      bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex, nullptr, 16)));
  }
  if (text.empty() || text.back() != '\n') out.problem = "no whole last line";
  return out;
}

class LinkE2e : public ::testing::Test {
 protected:
  // The CLI reads the knob from the environment it inherits.
  void SetUp() override {
    ::setenv(kTestPauseScaleVariable, kScale, 1);
    const std::string sample = dir_.File("sample.bin");
    ASSERT_EQ(testing::RunCommand(KESTRAVIN_CLI, {"sample", sample}).status, 0);
    original_ = testing::ReadBytes(sample);
    ASSERT_EQ(ChunkBytes(original_).size(), 3u);
  }

  void TearDown() override { ::unsetenv(kTestPauseScaleVariable); }

  std::string Flash(const std::vector<std::uint8_t>& bytes) {
    return dir_.Write("flash.bin", bytes);
  }

  TempDir dir_;
  std::vector<std::uint8_t> original_;
};

TEST_F(LinkE2e, UploadGivesTheReceiversFlashByteForByte) {
  Receiver receiver(Flash(original_));
  ASSERT_FALSE(receiver.Port().empty());
  const std::string out = dir_.File("up.bin");
  const CliRun run = Cli({"upload", "--port", receiver.Port(), out});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(testing::ReadBytes(out), original_);
  EXPECT_TRUE(Contains(run.err, "Start uploading: 100%\nStart uploading: Finished\n")) << run.err;
  EXPECT_EQ(receiver.Process().Wait(10s), 0) << "the receiver rebooted";
}

TEST_F(LinkE2e, PortsListsTheConfiguredPortsAndTransfersTakeTheirNumber) {
  Receiver receiver(Flash(original_));
  ::setenv("KESTRAVIN_PORTS", ("/dev/nonexistent-port:" + receiver.Port()).c_str(), 1);
  const auto ports = testing::RunCommand(KESTRAVIN_CLI, {"ports"});
  const std::string out = dir_.File("up.bin");
  const CliRun byNumber = Cli({"upload", "--port", "2", out});
  const CliRun beyond = Cli({"upload", "--port", "3", dir_.File("other.bin")});
  ::unsetenv("KESTRAVIN_PORTS");
  EXPECT_EQ(ports.status, 0);
  EXPECT_EQ(ports.out, "1 /dev/nonexistent-port from KESTRAVIN_PORTS\n2 " + receiver.Port() +
                           " from KESTRAVIN_PORTS\n");
  EXPECT_EQ(byNumber.status, 0) << byNumber.err;
  EXPECT_EQ(testing::ReadBytes(out), original_);
  EXPECT_EQ(beyond.status, 1);
  EXPECT_TRUE(Contains(beyond.err, "there is no port 3 in the port list")) << beyond.err;
}

TEST_F(LinkE2e, DownloadReplacesExactlyTheChosenChunks) {
  auto edited = original_;
  EditChunk(edited, kDefaultDbChunkId);
  EditChunk(edited, kUserDbChunkId);
  const auto before = ChunkBytes(original_);
  const auto file = ChunkBytes(edited);
  ASSERT_NE(file.at(kDefaultDbChunkId), before.at(kDefaultDbChunkId));
  ASSERT_NE(file.at(kUserDbChunkId), before.at(kUserDbChunkId));
  const std::string upgrade = dir_.Write("edited.bin", edited);

  const struct {
    std::vector<std::string> flags;
    bool sendDefault;
    bool sendUser;
  } cases[] = {{{"--default"}, true, false},
               {{}, true, false},  // without a choice, the default database goes
               {{"--user"}, false, true},
               {{"--default", "--user"}, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.flags));
    const std::string flash = Flash(original_);
    {
      Receiver receiver(flash);
      std::vector<std::string> args = {"download", "--port", receiver.Port(), upgrade};
      args.insert(args.end(), c.flags.begin(), c.flags.end());
      const CliRun run = Cli(args);
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_TRUE(Contains(run.err, "Burning to flash: Finished\n")) << run.err;
      EXPECT_EQ(receiver.Process().Wait(10s), 0) << "the receiver rebooted";
    }
    const auto after = ChunkBytes(testing::ReadBytes(flash));
    ASSERT_EQ(after.size(), 3u) << "the burnt flash is a whole chain";
    EXPECT_EQ(after.at(kCodeId), before.at(kCodeId));
    EXPECT_EQ(after.at(kDefaultDbChunkId),
              c.sendDefault ? file.at(kDefaultDbChunkId) : before.at(kDefaultDbChunkId));
    EXPECT_EQ(after.at(kUserDbChunkId),
              c.sendUser ? file.at(kUserDbChunkId) : before.at(kUserDbChunkId));
    EXPECT_EQ(testing::ReadBytes(upgrade), edited) << "the upgrade file is only read";
  }
}

// The one transfer as a user runs it: the receiver's real pauses (before the signature, before
// the first block, after each block, before the reboot) and time-outs, no scale and no knob.
TEST_F(LinkE2e, ADownloadAtTheRealPausesBurnsTheChosenChunk) {
  ::unsetenv(kTestPauseScaleVariable);
  auto edited = original_;
  EditChunk(edited, kUserDbChunkId);
  const std::string upgrade = dir_.Write("edited.bin", edited);
  const std::string flash = Flash(original_);
  {
    Receiver receiver(flash);
    ASSERT_FALSE(receiver.Port().empty());
    ChildProcess cli(KESTRAVIN_CLI, {"download", "--port", receiver.Port(), upgrade, "--user"});
    EXPECT_EQ(cli.Wait(kRunLimit), 0) << cli.Err();
    EXPECT_TRUE(Contains(cli.Err(), "Burning to flash: Finished\n")) << cli.Err();
    EXPECT_EQ(receiver.Process().Wait(10s), 0) << "the receiver rebooted";
  }
  const auto after = ChunkBytes(testing::ReadBytes(flash));
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after.at(kUserDbChunkId), ChunkBytes(edited).at(kUserDbChunkId));
  EXPECT_EQ(after.at(kDefaultDbChunkId), ChunkBytes(original_).at(kDefaultDbChunkId));
}

struct FaultCase {
  std::vector<std::string> simArgs;
  bool upload;
  int status;
  std::vector<std::string> messages;  // lines the CLI prints, in this order
};

// Every fault ends, with its message where the link has one, and leaves the files alone:
// the receiver's flash unless the download succeeded, the upgrade file always, and an upload's
// target as it was unless the upload succeeded.
TEST_F(LinkE2e, InjectedFaultsEndWithTheirMessageAndLeaveTheFilesAlone) {
  auto edited = original_;
  EditChunk(edited, kDefaultDbChunkId);
  const std::string upgrade = dir_.Write("edited.bin", edited);
  const FaultCase cases[] = {
      {{"--fault", "no-echo"}, false, 1, {"Kestravin: serial port probe error!"}},
      {{"--fault", "bad-echo"},
       false,
       1,
       {"Kestravin: failed 1", "Kestravin: Command_version failed"}},
      {{"--fault", "bad-echo"}, true, 1, {}},
      {{"--fault", "garbage"}, false, 0, {}},
      {{"--fault", "garbage"}, true, 0, {}},
      {{"--fault", "block-error-once"}, false, 0, {}},
      {{"--fault", "block-error-twice"}, false, 1, {}},
      {{"--fault", "bad-info-crc"},
       false,
       1,
       {"Error: STB information transfer error", "Kestravin: Command_version failed"}},
      {{"--fault", "unknown-flash-type"},
       false,
       1,
       {"Error: STB flash type unknown", "Kestravin: Command_version failed"}},
      {{"--flash-type", "17"},
       false,
       1,
       {"Error: STB flash type unknown", "Kestravin: Command_version failed"}},
      {{"--fault", "bad-dump-crc"}, true, 1, {"Error: Crc error!"}},
      {{"--fault", "burn-error"},
       false,
       1,
       {"Error: Burn Flash error, error address:", "Kestravin: burn error!"}},
      {{"--fault", "stall"}, false, 1, {}},
      {{"--fault", "stall"}, true, 1, {}},
      {{"--fault", "hangup"}, false, 1, {}},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.simArgs) + (c.upload ? " upload" : " download"));
    const std::string flash = Flash(original_);
    // An upload's target already holds a file: it stays as it was unless the upload succeeded.
    const std::vector<std::uint8_t> old_out = {'o', 'l', 'd'};
    const std::string out = dir_.Write("up.bin", old_out);
    Receiver receiver(flash, c.simArgs);
    ASSERT_FALSE(receiver.Port().empty());
    const CliRun run = c.upload ? Cli({"upload", "--port", receiver.Port(), out})
                                : Cli({"download", "--port", receiver.Port(), upgrade});
    ASSERT_TRUE(run.status.has_value()) << "the CLI hung or crashed:\n" << run.err;
    EXPECT_EQ(*run.status, c.status) << run.err;
    std::size_t at = 0;
    for (const std::string& message : c.messages) {
      at = run.err.find(message, at);
      EXPECT_NE(at, std::string::npos) << message << " in\n" << run.err;
    }
    if (c.status != 0) {
      EXPECT_TRUE(Contains(run.err, "kestravin-cli: ") || Contains(run.err, "Kestravin: ") ||
                  Contains(run.err, "Error: ") || Contains(run.err, "Warning: "))
          << "the CLI says why:\n"
          << run.err;
      EXPECT_EQ(RepeatedReason(run.err), "") << "said twice:\n" << run.err;
    }
    EXPECT_EQ(testing::ReadBytes(upgrade), edited);
    const auto flashAfter = testing::ReadBytes(flash);
    if (c.upload) {
      EXPECT_EQ(flashAfter, original_);
      EXPECT_EQ(testing::ReadBytes(out), c.status == 0 ? original_ : old_out);
    } else if (c.status != 0) {
      EXPECT_EQ(flashAfter, original_);
    } else {
      EXPECT_EQ(ChunkBytes(flashAfter).at(kDefaultDbChunkId),
                ChunkBytes(edited).at(kDefaultDbChunkId));
    }
  }
}

// The receiver says the burn went well, yet one byte of the sent chunk is stored wrong: only
// a read-back can tell.
TEST_F(LinkE2e, AFlippedByteBurnLooksLikeSuccess) {
  auto edited = original_;
  EditChunk(edited, kUserDbChunkId);
  const std::string upgrade = dir_.Write("edited.bin", edited);
  const std::string flash = Flash(original_);
  {
    Receiver receiver(flash, {"--fault", "flipped-byte"});
    const CliRun run = Cli({"download", "--port", receiver.Port(), upgrade, "--user"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.err, "Burning to flash: Finished\n")) << run.err;
    EXPECT_EQ(receiver.Process().Wait(10s), 0);
  }
  const auto after = testing::ReadBytes(flash);
  ASSERT_EQ(after.size(), edited.size());
  std::vector<std::size_t> differing;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (after[i] != edited[i]) differing.push_back(i);
  }
  ASSERT_EQ(differing.size(), 1u);
  const auto user = FindVisitedChunk(ScanChunkChain(edited), kUserDbChunkId);
  ASSERT_TRUE(user.has_value());
  EXPECT_EQ(differing[0], user->offset + 16 + user->header.length / 2);
  EXPECT_EQ(after[differing[0]] ^ edited[differing[0]], 0x01);
}

// What the CLI logs is exactly what the receiver read and wrote, both ways, in order.
TEST_F(LinkE2e, TheTransferLogReplaysToTheBytesTheReceiverSaw) {
  auto edited = original_;
  EditChunk(edited, kUserDbChunkId);
  const std::string upgrade = dir_.Write("edited.bin", edited);
  for (const bool upload : {true, false}) {
    SCOPED_TRACE(upload ? "upload" : "download");
    const std::string record = dir_.File("record.log");
    const std::string log = dir_.File("cli.log");
    Receiver receiver(Flash(original_), {"--record", record});
    const CliRun run =
        upload ? Cli({"upload", "--port", receiver.Port(), dir_.File("up.bin"), "--log", log})
               : Cli({"download", "--port", receiver.Port(), upgrade, "--user", "--log", log});
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(receiver.Process().Wait(10s), 0) << "the receiver rebooted and wrote its record";
    const Replayed cli = Replay(Text(testing::ReadBytes(log)));
    const Replayed sim = Replay(Text(testing::ReadBytes(record)));
    EXPECT_EQ(cli.problem, "");
    EXPECT_EQ(sim.problem, "");
    EXPECT_GT(cli.fromReceiver.size(), upload ? original_.size() : 0u);
    EXPECT_GT(cli.toReceiver.size(), upload ? 0u : 5000u);
    EXPECT_TRUE(cli.toReceiver == sim.toReceiver) << "to the receiver";
    EXPECT_TRUE(cli.fromReceiver == sim.fromReceiver) << "from the receiver";
  }
}

TEST_F(LinkE2e, AReceiverWithoutTheChosenChunkGetsNothing) {
  const auto small =
      testing::FlashImageBuilder()
          .Add(testing::Chunk(kCodeId, std::vector<std::uint8_t>(0x300, 1)))
          .Add(testing::Chunk(kDefaultDbChunkId, std::vector<std::uint8_t>(0x100, 2)))
          .Build()
          .bytes;
  const std::string flash = Flash(small);
  Receiver receiver(flash);
  const std::string upgrade = dir_.Write("edited.bin", original_);
  const CliRun run = Cli({"download", "--port", receiver.Port(), upgrade, "--user"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.err, "Error: The receiver has no user database chunk (0x04FB0100)!"))
      << run.err;
  EXPECT_FALSE(Contains(run.err, "Downloading to sdram")) << run.err;
  EXPECT_EQ(testing::ReadBytes(flash), small);
}

// The read-back after the burn finds a flash as sent, a byte stored wrong (naming the chunk
// and keeping the dump), and a receiver that never comes back.
TEST_F(LinkE2e, VerificationReadsTheBurntChunksBack) {
  auto edited = original_;
  EditChunk(edited, kDefaultDbChunkId);
  EditChunk(edited, kUserDbChunkId);
  const std::string upgrade = dir_.Write("edited.bin", edited);
  const std::string kept = dir_.File("edited.verify.bin");
  const auto user = FindVisitedChunk(ScanChunkChain(edited), kUserDbChunkId);
  ASSERT_TRUE(user.has_value());
  char spoilt[16];
  std::snprintf(spoilt, sizeof spoilt, "0x%06zX", user->offset + 16 + user->header.length / 2);
  const struct {
    std::string name;
    std::vector<std::string> simArgs;
    std::vector<std::string> chunks;
    int status;
    std::vector<std::string> lines;
  } cases[] = {
      {"as sent",
       {"--keep-running"},
       {"--default", "--user"},
       0,
       {"Verifying the burnt chunks: Finished", "Verified: default database, user database",
        "Download finished: default and user database burnt, verified"}},
      {"a byte stored wrong",
       {"--keep-running", "--fault", "flipped-byte"},
       {"--user"},
       1,
       {"The receiver's flash as read back is kept in " + kept,
        std::string("kestravin-cli: Verification failed: the user database differs at offset ") +
            spoilt + "\n"}},
      {"a receiver that does not come back",
       {"--fault", "silent-after-reboot"},
       {"--user"},
       1,
       {"Waiting for the receiver to restart\n",
        "Error: The receiver did not answer after the reboot!\n",
        "The receiver did not come back: the burn finished but was not verified\n",
        "kestravin-cli: the receiver did not answer after the reboot\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(kept.c_str());
    const std::string flash = Flash(original_);
    Receiver receiver(flash, c.simArgs);
    std::vector<std::string> args = {"download", "--port", receiver.Port(), upgrade, "--verify"};
    args.insert(args.end(), c.chunks.begin(), c.chunks.end());
    const CliRun run = Cli(args);
    EXPECT_EQ(run.status, c.status) << run.err;
    std::size_t at = 0;
    for (const std::string& line : c.lines) {
      at = run.err.find(line, at);
      EXPECT_NE(at, std::string::npos) << line << " in\n" << run.err;
    }
    const auto after = testing::ReadBytes(flash);
    if (c.name == "a byte stored wrong") {
      EXPECT_EQ(testing::ReadBytes(kept), after) << "the dump is kept as read";
    } else {
      EXPECT_FALSE(std::filesystem::exists(kept));
      EXPECT_EQ(ChunkBytes(after).at(kUserDbChunkId), ChunkBytes(edited).at(kUserDbChunkId))
          << "burnt, verified or not";
    }
  }
}

// A Cancel during the read-back leaves the burnt flash as it is and says it was not verified.
TEST_F(LinkE2e, CancelDuringTheVerificationKeepsTheBurntFlash) {
  auto edited = original_;
  EditChunk(edited, kUserDbChunkId);
  const std::string upgrade = dir_.Write("edited.bin", edited);
  const std::string flash = Flash(original_);
  Receiver receiver(flash, {"--keep-running", "--baud", "4000000"});
  ChildProcess cli(KESTRAVIN_CLI, {"download", "--port", receiver.Port(), upgrade, "--user",
                                   "--verify", "--timeout-scale", kScale});
  ASSERT_TRUE(cli.WaitForErr("Verifying the burnt chunks: 10%\n", kRunLimit)) << cli.Err();
  cli.Signal(SIGINT);
  EXPECT_EQ(cli.Wait(30s), 130) << cli.Err();  // Ctrl-C, as shells expect
  EXPECT_TRUE(
      Contains(cli.Err(), "Cancelled after the burn: the user database was burnt, not verified\n"))
      << cli.Err();
  EXPECT_EQ(ChunkBytes(testing::ReadBytes(flash)).at(kUserDbChunkId),
            ChunkBytes(edited).at(kUserDbChunkId));
}

// Ctrl-C ends the CLI cleanly at any point; a download then sends the exit sequence, which
// ends the simulated receiver's session. Before the burn the flash stays as it was and a
// backup is not left behind half written.
TEST_F(LinkE2e, CancelEndsCleanlyAndADownloadSendsTheExitSequence) {
  const struct {
    std::string name;
    std::vector<std::string> simArgs;
    bool upload;
    std::string when;  // the CLI's line after which Ctrl-C comes
    std::vector<std::string> extra;
  } cases[] = {
      {"upload during the dump", {"--baud", "4000000"}, true, "Start uploading: 10%", {}},
      {"download while identifying", {"--fault", "no-echo"}, false, "Test serial port status", {}},
      {"download during the transfer",
       {"--baud", "4000000"},
       false,
       "Downloading to sdram: 10%",
       {}},
      {"download during the backup",
       {"--baud", "4000000"},
       false,
       "Backing up the receiver's flash: 10%",
       {"--backup", "BACKUP"}},
  };
  auto edited = original_;
  EditChunk(edited, kUserDbChunkId);
  const std::string upgrade = dir_.Write("edited.bin", edited);
  const std::string backup = dir_.File("backup.bin");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string flash = Flash(original_);
    const std::string out = dir_.File("up.bin");
    std::remove(out.c_str());
    Receiver receiver(flash, c.simArgs);
    std::vector<std::string> args = {"upload", "--port", receiver.Port(), out};
    if (!c.upload) args = {"download", "--port", receiver.Port(), upgrade, "--user"};
    for (const std::string& a : c.extra)
      args.push_back(a == "BACKUP" ? backup : a);
    args.insert(args.end(), {"--timeout-scale", "1"});  // a loaded machine still identifies
    ChildProcess cli(KESTRAVIN_CLI, args);
    ASSERT_TRUE(cli.WaitForErr(c.when + "\n", kRunLimit)) << cli.Err();
    cli.Signal(SIGINT);
    const auto status = cli.Wait(30s);
    EXPECT_EQ(status, 130) << cli.Err();
    EXPECT_TRUE(Contains(cli.Err(), "kestravin-cli: cancelled\n")) << cli.Err();
    EXPECT_EQ(testing::ReadBytes(flash), original_);
    if (c.upload) {
      EXPECT_FALSE(std::filesystem::exists(out)) << "a new target is made only by a whole image";
      continue;
    }
    EXPECT_TRUE(Contains(cli.Err(), "Cancelled: the receiver's flash is unchanged\n")) << cli.Err();
    EXPECT_FALSE(std::filesystem::exists(backup));
    EXPECT_TRUE(receiver.Process().WaitForErr("exit sequence received", 10s))
        << receiver.Process().Err();
  }
}

// A pseudo-terminal nobody answers on.
struct SilentLine {
  SilentLine() : master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)) {
    if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0) path = ::ptsname(master);
  }
  ~SilentLine() { ::close(master); }
  int master;
  std::string path;
};

// The probe finds the simulated receiver among ports that cannot be opened or do not answer,
// and says for each why it is not the receiver's.
TEST_F(LinkE2e, PortsProbeFindsTheReceiverAmongPortsThatDoNotAnswer) {
  Receiver receiver(Flash(original_));
  SilentLine silent, held;
  ASSERT_FALSE(silent.path.empty());
  ComPort holder;  // another program on the line
  ASSERT_TRUE(holder.Open(held.path, 115200));
  const std::string file = dir_.WriteText("file.bin", "x");
  const std::vector<std::string> list = {"/dev/nonexistent-ttyUSB9", file, silent.path, held.path,
                                         receiver.Port()};
  std::string ports;
  for (const std::string& p : list)
    ports += (ports.empty() ? "" : ":") + p;
  ::setenv("KESTRAVIN_PORTS", ports.c_str(), 1);
  const auto found = testing::RunCommand(KESTRAVIN_CLI, {"ports", "--probe"});
  ::setenv("KESTRAVIN_PORTS", ports.substr(0, ports.rfind(':')).c_str(), 1);
  const auto none = testing::RunCommand(KESTRAVIN_CLI, {"ports", "--probe"});
  ::unsetenv("KESTRAVIN_PORTS");
  const std::string tail = " from KESTRAVIN_PORTS: ";
  const std::string lines = "1 " + list[0] + tail + "not there\n2 " + list[1] + tail +
                            "not a serial port\n3 " + list[2] + tail + "no answer\n4 " + list[3] +
                            tail + "busy\n";
  EXPECT_EQ(found.status, 0) << found.err;
  EXPECT_EQ(found.out, lines + "5 " + list[4] + tail + "receiver\n");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, lines);
  EXPECT_TRUE(Contains(none.err, "no receiver answered")) << none.err;
  // The probe left the receiver in its monitor: a transfer still goes through.
  const CliRun upload = Cli({"upload", "--port", receiver.Port(), dir_.File("up.bin")});
  EXPECT_EQ(upload.status, 0) << upload.err;
}

// A port that does not open says why on the line under the receiver's message.
TEST_F(LinkE2e, APortThatDoesNotOpenSaysWhyOnASecondLine) {
  SilentLine held;
  ComPort holder;
  ASSERT_TRUE(holder.Open(held.path, 115200));
  const struct {
    std::string port;
    std::string cause;
  } cases[] = {
      {"/dev/nonexistent-ttyUSB9",
       "/dev/nonexistent-ttyUSB9 is not there (was the cable unplugged?)"},
      {held.path,
       held.path + " is in use by another program (process " + std::to_string(::getpid()) + ", "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port);
    const CliRun run = Cli({"upload", "--port", c.port, dir_.File("up.bin")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, "Error: Can not open serial port!\nkestravin-cli: " + c.cause))
        << run.err;
  }
}

// Once "burn" went out, Ctrl-C no longer cuts the burn short: it is told, the burn ends, and
// the ending says what is true. The real pauses leave time for Ctrl-C before the last report.
TEST_F(LinkE2e, CancelDuringTheBurnLetsTheBurnFinish) {
  ::unsetenv(kTestPauseScaleVariable);
  auto edited = original_;
  EditChunk(edited, kUserDbChunkId);
  const std::string upgrade = dir_.Write("edited.bin", edited);
  const std::string flash = Flash(original_);
  Receiver receiver(flash);
  ChildProcess cli(KESTRAVIN_CLI, {"download", "--port", receiver.Port(), upgrade, "--user"});
  ASSERT_TRUE(cli.WaitForErr("Burning to flash\n", kRunLimit)) << cli.Err();
  cli.Signal(SIGINT);
  EXPECT_EQ(cli.Wait(30s), 130) << cli.Err();
  std::size_t at = 0;
  for (const std::string line :
       {"Stopping after the burn…\n", "Burning to flash: Finished\n",
        "Cancelled after the burn: the user database was burnt, not verified\n",
        "kestravin-cli: cancelled\n"}) {
    at = cli.Err().find(line, at);
    EXPECT_NE(at, std::string::npos) << line << " in\n" << cli.Err();
  }
  EXPECT_FALSE(Contains(cli.Err(), "flash is unchanged")) << cli.Err();
  EXPECT_EQ(ChunkBytes(testing::ReadBytes(flash)).at(kUserDbChunkId),
            ChunkBytes(edited).at(kUserDbChunkId));
}

// A Ctrl-C while the upload parses the image leaves an existing OUT as it was, as its ending
// says: the new image replaces OUT only after the last point a Cancel is taken.
TEST_F(LinkE2e, CancelWhileParsingLeavesTheTargetAsItWas) {
  ::unsetenv(kTestPauseScaleVariable);
  const std::vector<std::uint8_t> old_out = {'o', 'l', 'd'};
  const std::string out = dir_.Write("up.bin", old_out);
  Receiver receiver(Flash(original_));
  ChildProcess cli(KESTRAVIN_CLI, {"upload", "--port", receiver.Port(), out});
  ASSERT_TRUE(cli.WaitForErr("Parsing user database ...\n", kRunLimit)) << cli.Err();
  cli.Signal(SIGINT);
  EXPECT_EQ(cli.Wait(30s), 130) << cli.Err();
  EXPECT_TRUE(Contains(cli.Err(), "Cancelled: nothing was uploaded\n")) << cli.Err();
  EXPECT_EQ(testing::ReadBytes(out), old_out);
}

// A transfer log that cannot be written ends the command before the receiver hears a byte.
TEST_F(LinkE2e, ALogThatCannotBeWrittenIsRefusedBeforeAnythingIsSent) {
  auto edited = original_;
  EditChunk(edited, kUserDbChunkId);
  const std::string upgrade = dir_.Write("edited.bin", edited);
  const std::string log = dir_.File("missing/cli.log");
  for (const bool upload : {true, false}) {
    SCOPED_TRACE(upload ? "upload" : "download");
    const std::string flash = Flash(original_);
    const std::string out = dir_.File("up.bin");
    std::remove(out.c_str());
    std::remove(dir_.File("record.log").c_str());
    Receiver receiver(flash, {"--record", dir_.File("record.log")});
    const CliRun run =
        upload ? Cli({"upload", "--port", receiver.Port(), out, "--log", log})
               : Cli({"download", "--port", receiver.Port(), upgrade, "--user", "--log", log});
    receiver.Process().Signal(SIGTERM);
    receiver.Process().Wait(10s);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(Contains(run.err, "kestravin-cli: cannot write the transfer log: ")) << run.err;
    EXPECT_FALSE(Contains(run.err, "Test serial port status")) << run.err;
    EXPECT_EQ(testing::ReadBytes(dir_.File("record.log")), std::vector<std::uint8_t>{})
        << "the receiver heard nothing";
    EXPECT_EQ(testing::ReadBytes(flash), original_);
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

// The backup is the flash as it was, written before anything is sent for burning; when it
// cannot be made, nothing is burnt and no backup file is left.
TEST_F(LinkE2e, ABackupComesBeforeTheBurnOrNothingIsBurnt) {
  auto edited = original_;
  EditChunk(edited, kDefaultDbChunkId);
  const std::string upgrade = dir_.Write("edited.bin", edited);
  const struct {
    std::string name;
    std::vector<std::string> simArgs;
    std::string backup;
    std::string message;  // nothing: the download succeeds
  } cases[] = {
      {"the flash is backed up", {}, dir_.File("backup.bin"), ""},
      {"a dump with a bad CRC",
       {"--fault", "bad-dump-crc"},
       dir_.File("backup.bin"),
       "Error: Crc error!"},
      {"a dump that stops", {"--fault", "stall"}, dir_.File("backup.bin"), "the backup failed"},
      {"a backup that cannot be written",
       {},
       dir_.File("missing/backup.bin"),
       "Error: Can not write the backup file!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(c.backup.c_str());
    const std::string flash = Flash(original_);
    const std::string record = dir_.File("record.log");
    std::vector<std::string> simArgs = c.simArgs;
    simArgs.insert(simArgs.end(), {"--record", record});
    {
      Receiver receiver(flash, simArgs);
      const CliRun run =
          Cli({"download", "--port", receiver.Port(), upgrade, "--backup", c.backup});
      receiver.Process().Signal(SIGTERM);
      receiver.Process().Wait(10s);
      if (c.message.empty()) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(Contains(run.err,
                             "Backing up the receiver's flash: Finished\nBackup of the "
                             "receiver's flash written to " +
                                 c.backup + "\nCollect STB information\n"))
            << run.err;
        EXPECT_EQ(testing::ReadBytes(c.backup), original_);
        EXPECT_EQ(ChunkBytes(testing::ReadBytes(flash)).at(kDefaultDbChunkId),
                  ChunkBytes(edited).at(kDefaultDbChunkId));
        continue;
      }
      EXPECT_EQ(run.status, 1) << run.err;
      EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
      EXPECT_TRUE(Contains(run.err, "Backup failed: the receiver's flash is unchanged\n"))
          << run.err;
      EXPECT_TRUE(Contains(run.err, "nothing was burnt")) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(c.backup));
    EXPECT_EQ(testing::ReadBytes(flash), original_);
    const Replayed seen = Replay(Text(testing::ReadBytes(record)));
    const std::string told(seen.toReceiver.begin(), seen.toReceiver.end());
    EXPECT_FALSE(Contains(told, "address") || Contains(told, "transfer") || Contains(told, "burn"))
        << "the receiver was told nothing after the dump";
  }
}

// After the backup and before anything is sent, the CLI says what the burn will change in each
// chosen database; it asks nothing, and the burn follows.
TEST_F(LinkE2e, ABackupIsComparedWithTheFileBeforeTheBurn) {
  const std::string upgrade = dir_.Write("edited.bin", original_);
  const std::string script = dir_.WriteText("rename.script", "select all\nedit 1 name=Renamed\n");
  ASSERT_EQ(testing::RunCommand(KESTRAVIN_CLI,
                                {"edit", "--chunk", "user", "--write", "user", upgrade, script})
                .status,
            0);
  const std::string flash = Flash(original_);
  Receiver receiver(flash);
  const CliRun run = Cli({"download", "--port", receiver.Port(), upgrade, "--user", "--backup",
                          dir_.File("backup.bin"), "--show-changes"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "~ service \"Mainfranken HD\" SID 5900 (10714 H, Astra 1KR/1L/1M): Service Name "
            "\"Mainfranken HD\" -> \"Renamed\"\n"
            "user database: satellites: 0 added, 0 removed, 0 changed; transponders: 0 added, 0 "
            "removed, 0 changed; services: 0 added, 0 removed, 1 changed, 0 moved\n");
  EXPECT_EQ(ChunkBytes(testing::ReadBytes(flash)).at(kUserDbChunkId),
            ChunkBytes(testing::ReadBytes(upgrade)).at(kUserDbChunkId));
}

}  // namespace
}  // namespace kestravin
