/*
 * Tests StbLink, the command layer over ComPort, against a receiver played by a peer thread on a
 * pseudo-terminal. LinkRig builds the pair, opens the port on its terminal side, and hands the
 * link its prompter and cancel token. Each test scripts the peer, runs one link call and joins the
 * peer. It then checks the call's result, what the peer heard and which messages the prompter
 * recorded. The commands covered are echoed sends, identification, the information query, block
 * transfers with resends, address and move, the burn with its progress and Cancel, the dump with
 * its CRC, reboot and the exit sequence.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "image/chunk_header.hpp"
#include "link/cancel_token.hpp"
#include "link/stb_link.hpp"
#include "support/crc32.hpp"
#include "support/recording_prompter.hpp"
#include "unit/link/pty_peer.hpp"

namespace kestravin {
namespace {

using namespace std::chrono_literals;
using testing::Peer;
using testing::PeerIo;
using testing::PtyPair;
using testing::RecordingPrompter;

// Waits long enough for a loaded machine, pauses short enough for a quick run.
constexpr LinkTimings kTestTimings{0.2, 0.001};

struct LinkRig {
  // Members are built in their declared order, so port, prompter and cancel exist before link
  // takes them. The port is opened only afterwards, in the body.
  explicit LinkRig(LinkRole role = LinkRole::Download, LinkTimings timings = kTestTimings)
      : link(port, prompter, cancel, timings, role) {
    EXPECT_TRUE(port.Open(pair.Path(), 115200));
  }

  PtyPair pair;
  ComPort port;
  RecordingPrompter prompter;
  CancelToken cancel;
  StbLink link;
};

// Bytes that vary within and between 256-byte stretches, so a block sent from the wrong offset
// shows. With seed 1, byte 0 is 1 and byte 256 is 2, since 256 × 31 is a multiple of 256 and 256
// >> 8 adds 1.
std::vector<std::uint8_t> Pattern(std::size_t n, std::uint8_t seed = 1) {
  std::vector<std::uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i)
    bytes[i] = static_cast<std::uint8_t>(seed + i * 31 + (i >> 8));
  return bytes;
}

// Byte 0 holds the type and byte 1 holds 0x42, which is read back as secondCode; all other bytes
// are 0xAB. From 130 bytes on, an encoded chunk header follows from byte 2, with a name longer
// than the 15 characters kept.
std::vector<std::uint8_t> InfoPayload(std::uint8_t type, std::size_t size) {
  std::vector<std::uint8_t> payload(size, 0xAB);
  payload[0] = type;
  payload[1] = 0x42;
  if (size >= 130) {
    ChunkHeader h;
    h.id = 0x01FE0100;
    h.length = 0x1234;
    h.next = 0x10000;
    h.crc = 0xCAFEF00D;
    h.name = "maincode-with-a-long-name";
    const auto bytes = EncodeChunkHeader(h);
    std::copy(bytes.begin(), bytes.end(), payload.begin() + 2);
  }
  return payload;
}

TEST(StbLink, AnEchoThatDiffersEndsTheCommandAtOnce) {
  LinkRig rig;
  Peer peer(rig.pair, [](PeerIo& io) {
    // Echoes t and r, then reads a but sends X back in its place.
    io.Echo("tr");
    io.ReadByte();
    io.Write("X");
    io.Listen(200ms);
  });
  EXPECT_FALSE(rig.link.SendEchoed("transfer", kEchoBudget));
  EXPECT_EQ(peer.Join().heard, "tra") << "nothing may follow the byte that came back wrong";
  EXPECT_TRUE(rig.prompter.messages.empty());
}

// A monitor that echoes "comtest 10\r" but never the signature after it.
void EchoOnlyComtest(PeerIo& io, int& comtests) {
  const std::string comtest = "comtest 10\r";
  std::size_t pos = 0;
  while (const auto b = io.ReadByte(1000ms)) {
    if (*b != static_cast<std::uint8_t>(comtest[pos])) pos = 0;
    // A byte that breaks the match is checked again as the possible start of a new comtest.
    if (*b != static_cast<std::uint8_t>(comtest[pos])) continue;
    io.Write(std::span<const std::uint8_t>(&*b, 1));
    if (++pos == comtest.size()) {
      ++comtests;
      pos = 0;
    }
  }
}

TEST(StbLink, TwentyOneFailedIdentificationsAreAProbeError) {
  LinkRig rig;
  int comtests = 0;
  Peer peer(rig.pair, [&comtests](PeerIo& io) { EchoOnlyComtest(io, comtests); });
  // Connect opens the port itself, so the rig's open is undone first.
  rig.port.Close();
  EXPECT_FALSE(rig.link.Connect(rig.pair.Path(), 115200));
  peer.Join();
  // Each attempt sends a full comtest. After the twenty-first, the link gives up, says so under
  // the application title, and leaves the port closed.
  EXPECT_EQ(comtests, 21);
  ASSERT_EQ(rig.prompter.Texts(), std::vector<std::string>{"serial port probe error!"});
  EXPECT_EQ(rig.prompter.messages[0].title, kAppTitle);
  EXPECT_FALSE(rig.port.IsOpen());
}

TEST(StbLink, ConnectIdentifiesAfterAFailureAndSaysSoWhenThePortWillNotOpen) {
  LinkRig rig;
  Peer peer(rig.pair, [](PeerIo& io) {
    io.Echo("comtest 10\r");  // the signature goes unanswered once
    // Drops bytes until the c that starts the link's next attempt, then echoes that attempt and
    // the signature.
    while (const auto b = io.ReadByte()) {
      if (*b == 'c') break;
    }
    io.Write("c");
    if (io.Echo("omtest 10\r")) io.Echo("gkt  JJF-T");
  });
  rig.port.Close();
  EXPECT_TRUE(rig.link.Connect(rig.pair.Path(), 115200));
  peer.Join();
  EXPECT_TRUE(rig.prompter.messages.empty());

  LinkRig missing;
  missing.port.Close();
  EXPECT_FALSE(missing.link.Connect("/nonexistent/ttyUSB0", 115200));
  ASSERT_EQ(missing.prompter.Texts(), std::vector<std::string>{"Can not open serial port!"});
  EXPECT_EQ(missing.prompter.messages[0].title, "Error");
}

TEST(StbLink, TheInformationReplyGivesTheFlashAndItsChunks) {
  struct Case {
    std::uint8_t type;
    std::size_t payloadSize;
    bool goodCrc;
    std::optional<std::size_t> chunks;  // nothing: the query fails
    std::string message;
    std::uint32_t flashSize;
  };
  // Types 16, 1 and 3 give flash sizes 0x200000, 0x80000 and 0x100000, and a 2-byte payload holds
  // no header and so no chunk. Types 0 and 17 are unknown, and a bad CRC is an information
  // transfer error. A 6401-byte payload fails at the third part, the payload.
  const Case cases[] = {
      {16, 2, true, 0, "", 0x200000},
      {1, 130, true, 1, "", 0x80000},
      {3, 200, true, 1, "", 0x100000},  // 70 trailing bytes ignored
      {17, 130, true, std::nullopt, "STB flash type unknown", 0},
      {0, 130, true, std::nullopt, "STB flash type unknown", 0},
      {5, 130, false, std::nullopt, "STB information transfer error", 0},
      {5, 6401, true, std::nullopt, "failed 3", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + ", " + std::to_string(c.payloadSize) +
                 " bytes");
    LinkRig rig;
    const auto payload = InfoPayload(c.type, c.payloadSize);
    Peer peer(rig.pair, [&](PeerIo& io) {
      // The low bit of the CRC is flipped for the bad case.
      const std::uint32_t crc = Crc32Mpeg2(payload) ^ (c.goodCrc ? 0u : 1u);
      testing::AnswerVersion(io, payload, crc);
    });
    const auto info = rig.link.QueryInfo();
    peer.Join();
    EXPECT_EQ(info.has_value(), c.chunks.has_value());
    if (!c.chunks) {
      EXPECT_EQ(rig.prompter.Texts(), std::vector<std::string>{c.message});
      continue;
    }
    EXPECT_TRUE(rig.prompter.messages.empty());
    EXPECT_EQ(info->flashType, c.type);
    EXPECT_EQ(info->secondCode, 0x42);
    EXPECT_EQ(info->flashSize, c.flashSize);
    ASSERT_EQ(info->chunks.size(), *c.chunks);
    if (*c.chunks == 1) {
      EXPECT_EQ(info->chunks[0].id, 0x01FE0100u);
      EXPECT_EQ(info->chunks[0].length, 0x1234u);
      EXPECT_EQ(info->chunks[0].next, 0x10000u);
      EXPECT_EQ(info->chunks[0].name, "maincode-with-a");  // cut to 15 characters
    }
  }
}

TEST(StbLink, TheInformationReplyMissingItsPartsNamesThePart) {
  // Each case stops the reply one part earlier: no full echo, no length, no payload, or half the
  // CRC. The message numbers the first part that is missing.
  const std::pair<int, std::string> cases[] = {
      {0, "failed 1"}, {1, "failed 2"}, {2, "failed 3"}, {3, "failed 4"}};
  for (const auto& [partsSent, message] : cases) {
    LinkRig rig;
    const auto payload = InfoPayload(5, 130);
    Peer peer(rig.pair, [&, partsSent = partsSent](PeerIo& io) {
      if (partsSent == 0) return void(io.Echo("vers"));
      io.Echo("version\r");
      // Big-endian 130, the payload's length.
      if (partsSent >= 2) io.Write(std::string_view("\x00\x82", 2));
      if (partsSent >= 3) io.Write(payload);
      if (partsSent >= 3) io.Write(std::string_view("\x01\x02", 2));  // half a CRC
    });
    EXPECT_FALSE(rig.link.QueryInfo());
    peer.Join();
    EXPECT_EQ(rig.prompter.Texts(), std::vector<std::string>{message});
  }
}

// Plays the receiver's side of "transfer": the command, then a reply per block received.
void AnswerTransfer(PeerIo& io, std::size_t count, const std::vector<char>& replies,
                    std::vector<std::vector<std::uint8_t>>& blocks, bool& crcsGood) {
  // Echoes the command in its parts (transfer, a space, the count in decimal, the carriage
  // return), then accepts it with O.
  crcsGood = true;
  if (!io.Echo("transfer") || !io.Echo(" ") || !io.Echo(std::to_string(count)) || !io.Echo("\r"))
    return;
  io.Write("O");
  std::size_t accepted = 0;
  for (char reply : replies) {
    // The block expected is sized by the bytes accepted so far, so after an E the same block comes
    // again. For example, 1500 bytes make blocks of 1024 and then 476.
    const std::size_t size = std::min<std::size_t>(1024, count - accepted);
    auto frame = io.Read(size + 4);
    // A short frame means the link stopped sending, and the script ends there.
    if (frame.size() != size + 4) return;
    const std::vector<std::uint8_t> block(frame.begin(), frame.begin() + size);
    crcsGood &= Crc32Mpeg2(block) == LoadBe32(frame.data() + size);
    blocks.push_back(block);
    io.Write(std::string_view(&reply, 1));
    if (reply == 'O') accepted += size;
  }
  // Anything the link sends after the last reply is drained here and recorded.
  io.Listen(200ms);
}

TEST(StbLink, ABlockAnsweredEIsSentOnceMore) {
  struct Case {
    std::size_t count;
    std::vector<char> replies;
    bool ok;
    std::vector<std::size_t> blockStarts;  // of the blocks sent, resends included
  };
  // E then O resends one block, while a second E in a row fails, as does any reply other than O or
  // E. blockStarts gives the offset each block heard must come from.
  const Case cases[] = {
      {2048, {'E', 'O', 'E', 'O'}, true, {0, 0, 1024, 1024}},
      {1500, {'O', 'E', 'O'}, true, {0, 1024, 1024}},  // the last block is shorter
      {2048, {'E', 'E'}, false, {0, 0}},
      {2048, {'O', 'X'}, false, {0, 1024}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.replies.begin(), c.replies.end()));
    LinkRig rig;
    const auto bytes = Pattern(c.count);
    std::vector<std::vector<std::uint8_t>> blocks;
    bool crcsGood = false;
    Peer peer(rig.pair,
              [&](PeerIo& io) { AnswerTransfer(io, c.count, c.replies, blocks, crcsGood); });
    std::size_t accepted = 0;
    // The callback receives the sizes of accepted blocks, which add up to the count on success.
    EXPECT_EQ(rig.link.TransferChunk(bytes, [&](std::size_t n) { accepted += n; }), c.ok);
    peer.Join();
    EXPECT_TRUE(crcsGood);
    ASSERT_EQ(blocks.size(), c.blockStarts.size()) << "no block after the failing one";
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const std::size_t start = c.blockStarts[i];
      EXPECT_TRUE(std::equal(blocks[i].begin(), blocks[i].end(), bytes.begin() + start));
    }
    if (c.ok) {
      EXPECT_EQ(accepted, c.count);
    }
  }
}

TEST(StbLink, AddressAndMoveSendTheirNumbersInDecimal) {
  LinkRig rig;
  Peer peer(rig.pair, [](PeerIo& io) {
    // 0x10000 goes out as 65536 and id 0x03FB0100 as 66781440.
    if (io.Echo("address") && io.Echo(" ") && io.Echo("65536") && io.Echo("\r")) io.Write("O");
    if (io.Echo("move") && io.Echo(" ") && io.Echo("66781440") && io.Echo(" ") &&
        io.Echo("131200") && io.Echo("\r")) {
      io.Write("E");
    }
  });
  EXPECT_TRUE(rig.link.SetAddress(0x10000));
  EXPECT_FALSE(rig.link.MoveChunk(0x03FB0100, 131200)) << "a move answered E fails";
}

struct BurnCase {
  std::string status;  // what the receiver sends after the O to "burn\r"
  std::uint32_t total;
  bool ok;
  std::vector<int> percents;
  std::string message;
};

// The four digits after B count 1024-byte units of the total, so B0128 of 0x40000 is 131072 of
// 262144, or 50%. F ends the burn at 100. E with an address between the # signs fails with a
// message naming that address.
TEST(StbLink, TheBurnReportsProgressAndItsEnd) {
  const BurnCase cases[] = {
      {"B0128xxF", 0x40000, true, {50, 100}, ""},
      {"B0512..F", 0x100000, true, {50, 100}, ""},
      {"B0128..?B9999..F", 0x40000, true, {50, 50, 0, 100}, ""},  // above 100 shows as 0
      {"B0064..E#01A000#", 0x40000, false, {25}, "Burn Flash error, error address:01A000"},
      {"B0064..", 0x40000, false, {25}, ""},  // the receiver goes silent
  };
  for (const BurnCase& c : cases) {
    SCOPED_TRACE(c.status);
    // A silent receiver is waited for with the burn's long budgets, shrunk further here.
    const bool silent = c.message.empty() && !c.ok;
    LinkRig rig(LinkRole::Download, silent ? LinkTimings{0.0005, 0.001} : kTestTimings);
    Peer peer(rig.pair, [&](PeerIo& io) {
      if (!io.Echo("burn\r")) return;
      io.Write("O");
      io.Write(c.status);
    });
    std::vector<int> percents;
    EXPECT_EQ(
        rig.link.Burn(c.total, [&](int p, std::uint64_t, std::uint64_t) { percents.push_back(p); }),
        c.ok);
    peer.Join();
    EXPECT_EQ(percents, c.percents);
    EXPECT_EQ(rig.prompter.Texts().empty(), c.message.empty());
    if (!c.message.empty()) {
      EXPECT_EQ(rig.prompter.Texts(), std::vector<std::string>{c.message});
      EXPECT_EQ(rig.prompter.messages[0].title, "Error");
    }
  }
}

// A Cancel once "burn" went out is told at once but waits for the receiver's last report;
// after the burn it counts again.
TEST(StbLink, ACancelDuringTheBurnIsHeldUntilTheBurnEnds) {
  for (const bool finishes : {true, false}) {
    SCOPED_TRACE(finishes ? "the burn finishes" : "the burn fails");
    LinkRig rig;
    // Atomic because the link's callback on this thread raises it while the peer thread polls it.
    std::atomic<int> told = 0;
    Peer peer(rig.pair, [&](PeerIo& io) {
      if (!io.Echo("burn\r")) return;
      // The Cancel arrives after burn went out and before the receiver answers.
      rig.cancel.Cancel();
      io.Write("O");
      io.Write("B0064..");
      // The note comes while the receiver is still burning.
      for (int i = 0; i < 200 && told == 0; ++i)
        std::this_thread::sleep_for(10ms);
      // The receiver's own end decides the result, not the Cancel.
      io.Write(finishes ? "F" : "E#01A000#");
    });
    std::vector<int> percents;
    const bool burnt = rig.link.Burn(
        0x20000, [&](int p, std::uint64_t, std::uint64_t) { percents.push_back(p); },
        [&] { ++told; });
    peer.Join();
    EXPECT_EQ(burnt, finishes);
    EXPECT_EQ(told, 1);
    // 64 units of 1024 bytes make half of 0x20000.
    EXPECT_EQ(percents, finishes ? std::vector<int>({50, 100}) : std::vector<int>({50}));
    EXPECT_EQ(rig.prompter.Texts().empty(), finishes) << "a failed burn is said, Cancel or not";
    EXPECT_FALSE(rig.link.Pause(10)) << "the Cancel counts again after the burn";
  }
}

TEST(StbLink, ADumpReturnsTheImageOnlyWhenItsCrcMatches) {
  for (const bool flip : {false, true}) {
    SCOPED_TRACE(flip ? "flipped bit" : "intact");
    LinkRig rig(LinkRole::Upload);
    const auto image = Pattern(5000, 9);
    Peer peer(rig.pair, [&](PeerIo& io) {
      if (!io.Echo("dump\r")) return;
      io.WriteBe32(static_cast<std::uint32_t>(image.size()));
      // The image is sent only after the link accepts the announced length with O.
      if (io.ReadByte() != 'O') return;
      auto sent = image;
      // The CRC stays that of the unchanged image, so the flipped bit must be caught.
      if (flip) sent[4321] ^= 0x10;
      io.Write(sent);
      io.WriteBe32(Crc32Mpeg2(image));
    });
    std::vector<int> percents;
    const auto got =
        rig.link.Dump([&](int p, std::uint64_t, std::uint64_t) { percents.push_back(p); });
    peer.Join();
    if (flip) {
      EXPECT_FALSE(got);
      ASSERT_EQ(rig.prompter.Texts(), std::vector<std::string>{"Crc error!"});
      EXPECT_EQ(rig.prompter.messages[0].title, "Error");
      EXPECT_EQ(rig.prompter.messages[0].icon, MessageIcon::Warning);
      continue;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, image) << "the image without its 4 CRC bytes";
    EXPECT_TRUE(rig.prompter.messages.empty());
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  }
}

TEST(StbLink, ADumpTooLargeForTheEditorIsRefusedWithE) {
  LinkRig rig(LinkRole::Upload);
  Peer peer(rig.pair, [](PeerIo& io) {
    if (!io.Echo("dump\r")) return;
    // A length the link will not take, so it answers E instead of O and reads no image.
    io.WriteBe32(0xFFFFFFF0u);
    io.ReadByte();
  });
  EXPECT_FALSE(rig.link.Dump());
  EXPECT_EQ(peer.Join().heard, "dump\rE");
}

TEST(StbLink, RebootClosesThePortAndTheExitSequenceEndsAsession) {
  LinkRig rig;
  Peer peer(rig.pair, [](PeerIo& io) { io.Echo("reboot\r"); });
  EXPECT_TRUE(rig.link.Reboot());
  peer.Join();
  EXPECT_FALSE(rig.port.IsOpen());
  EXPECT_FALSE(rig.link.Reboot()) << "the port is closed";

  LinkRig exit;
  Peer listener(exit.pair, [](PeerIo& io) { io.Listen(300ms); });
  exit.cancel.Cancel();  // the exit sequence goes out after a Cancel
  // The sequence goes out whole, and the port is closed afterwards.
  exit.link.SendExit();
  EXPECT_EQ(listener.Join().heard, "HVWP_YRO");
  EXPECT_FALSE(exit.port.IsOpen());
}

}  // namespace
}  // namespace kestravin
