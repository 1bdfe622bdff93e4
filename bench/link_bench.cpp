// A download of one 256 KiB chunk to the simulated receiver paced like a 115200 baud line,
// measured against the floor the line and the protocol set: every byte that crosses the line
// at 11 bits (8E1), plus the pauses the protocol prescribes. Also the editor's CPU time.
// Run without and with the transfer log, side by side: the log must cost under 1 % of the
// wall time. A download with a backup before the burn and a verification after it: each of
// the two dumps measured against the floor of a dump of that flash.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "image/chunk_header.hpp"
#include "link/cancel_token.hpp"
#include "link/download_job.hpp"
#include "link/line_log.hpp"
#include "support/byte_order.hpp"
#include "support/crc32.hpp"
#include "support/file_io.hpp"

extern char** environ;

namespace {

using namespace kestravin;

constexpr int kBaud = 115200;
constexpr double kBitsPerByte = 11.0;
constexpr std::size_t kChunkBytes = 256 * 1024;  // header and contents: length + 16
constexpr std::uint32_t kCodeSlot = 0x200;

class SilentPrompter : public Prompter {
 protected:
  void Show(std::string_view text, std::string_view title, MessageIcon) override {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(),
                 static_cast<int>(text.size()), text.data());
  }
  bool Ask(std::string_view, std::string_view) override { return false; }
};

void PutChunk(std::vector<std::uint8_t>& image, std::size_t at, std::uint32_t id, std::size_t size,
              std::uint32_t next, std::uint8_t seed) {
  for (std::size_t i = 128; i < size; ++i)
    image[at + i] = static_cast<std::uint8_t>(seed + i * 13 + (i >> 9));
  std::uint8_t* h = image.data() + at;
  StoreBe32(h, id);
  StoreBe32(h + 4, static_cast<std::uint32_t>(size - 16));
  StoreBe32(h + 8, next);
  StoreBe32(h + 12, Crc32Mpeg2(std::span(image).subspan(at + 16, size - 16)));
}

// A small code chunk, then the default database chunk of 256 KiB.
std::vector<std::uint8_t> Image(std::uint8_t seed) {
  std::vector<std::uint8_t> image(kCodeSlot + kChunkBytes, 0xFF);
  PutChunk(image, 0, 0x01FE0100, 0x180, kCodeSlot, 1);
  PutChunk(image, kCodeSlot, kDefaultDbChunkId, kChunkBytes, 0, seed);
  return image;
}

struct Simulator {
  pid_t pid = -1;
  std::string port;

  explicit Simulator(const std::string& flash, std::vector<std::string> extra = {}) {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args = {KESTRAVIN_STBSIM, "--flash", flash, "--baud",
                                     std::to_string(kBaud)};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n')
      port.push_back(c);
    ::close(out[0]);
  }
  ~Simulator() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }
};

double CpuSeconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_Download256KiBAt115200(benchmark::State& state) {
  char folder[] = "/tmp/kestravin-link-bench-XXXXXX";
  if (::mkdtemp(folder) == nullptr) return state.SkipWithError("no temporary folder");
  const std::string flash = std::string(folder) + "/flash.bin";
  const std::string upgrade = std::string(folder) + "/upgrade.bin";
  WriteFileAtomically(upgrade, Image(7));
  for (auto _ : state) {
    WriteFileAtomically(flash, Image(3));
    Simulator sim(flash);
    if (sim.port.empty()) return state.SkipWithError("the simulator did not start");
    SilentPrompter prompter;
    CancelToken cancel;
    LineLog log;
    const bool logged = state.range(0) != 0;
    const DownloadRequest request{
        upgrade, {true, false}, {sim.port, kBaud, LinkTimings{}, logged ? &log : nullptr}};
    const double cpu0 = CpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    const JobResult result = RunDownload(request, prompter, {}, cancel);
    if (logged &&
        !WriteFileAtomically(std::string(folder) + "/line.log",
                             std::span(reinterpret_cast<const std::uint8_t*>(log.Text().data()),
                                       log.Text().size()))) {
      return state.SkipWithError("the log could not be written");
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const double cpu = CpuSeconds() - cpu0;
    if (result.outcome != JobOutcome::Done) return state.SkipWithError(result.reason.c_str());
    state.SetIterationTime(wall);
    const std::uint64_t bytes = result.stats.line.written + result.stats.line.read;
    const double pauses = std::chrono::duration<double>(result.stats.pauses).count();
    const double line = static_cast<double>(bytes) * kBitsPerByte / kBaud;
    const double floor = line + pauses;
    // The 10 ms after each block runs while the block is still on the wire (a write returns
    // once the bytes are queued), so a floor without those pauses is the tighter one.
    const double blockPauses = static_cast<double>((kChunkBytes + 1023) / 1024) * 0.010;
    const double tightFloor = floor - blockPauses;
    state.counters["line_bytes"] = static_cast<double>(bytes);
    state.counters["line_s"] = line;
    state.counters["pauses_s"] = pauses;
    state.counters["floor_s"] = floor;
    state.counters["tight_floor_s"] = tightFloor;
    state.counters["wall_s"] = wall;
    state.counters["over_floor_pct"] = (wall / floor - 1.0) * 100.0;
    state.counters["over_tight_floor_pct"] = (wall / tightFloor - 1.0) * 100.0;
    state.counters["cpu_s"] = cpu;
    state.counters["cpu_pct_of_core"] = cpu / wall * 100.0;
    state.counters["log_bytes"] = static_cast<double>(log.Text().size());
  }
  std::remove((std::string(folder) + "/line.log").c_str());
  std::remove(flash.c_str());
  std::remove(upgrade.c_str());
  ::rmdir(folder);
}

// Argument 0: no log; 1: --log, the text written to a file once the download ended.
BENCHMARK(BM_Download256KiBAt115200)
    ->ArgName("log")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The least a dump of `length` flash bytes can take on the line: "dump\r" and its echo, the
// length word, the PC's answer, the flash and its CRC, 11 bits a byte.
double DumpFloorSeconds(std::size_t length) {
  const std::size_t bytes = 5 + 5 + 4 + 1 + length + 4;
  return static_cast<double>(bytes) * kBitsPerByte / kBaud;
}

// Wall time from a step's label to its "Finished".
struct StepClock {
  std::chrono::steady_clock::time_point shown;
  double seconds = 0;
};

void BM_BackupAndVerificationAgainstTheDumpFloor(benchmark::State& state) {
  char folder[] = "/tmp/kestravin-link-bench-XXXXXX";
  if (::mkdtemp(folder) == nullptr) return state.SkipWithError("no temporary folder");
  const std::string flash = std::string(folder) + "/flash.bin";
  const std::string upgrade = std::string(folder) + "/upgrade.bin";
  const std::string backup = std::string(folder) + "/backup.bin";
  WriteFileAtomically(upgrade, Image(7));
  for (auto _ : state) {
    WriteFileAtomically(flash, Image(3));
    Simulator sim(flash, {"--keep-running"});
    if (sim.port.empty()) return state.SkipWithError("the simulator did not start");
    SilentPrompter prompter;
    CancelToken cancel;
    StepClock backupStep;
    StepClock verifyStep;
    auto clockOf = [&](JobStep step) -> StepClock* {
      if (step == JobStep::BackUpFlash) return &backupStep;
      if (step == JobStep::VerifyFlash) return &verifyStep;
      return nullptr;
    };
    JobCallbacks callbacks;
    callbacks.stepShown = [&](JobStep step) {
      if (StepClock* c = clockOf(step)) c->shown = std::chrono::steady_clock::now();
    };
    callbacks.stepFinished = [&](JobStep step) {
      if (StepClock* c = clockOf(step)) {
        c->seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - c->shown).count();
      }
    };
    DownloadRequest request{upgrade, {true, false}, {sim.port, kBaud, LinkTimings{}, nullptr}};
    request.backupPath = backup;
    request.verify = true;
    const auto wall0 = std::chrono::steady_clock::now();
    const JobResult result = RunDownload(request, prompter, callbacks, cancel);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    if (result.outcome != JobOutcome::Done) return state.SkipWithError(result.reason.c_str());
    state.SetIterationTime(wall);
    const double floor = DumpFloorSeconds(Image(3).size());
    state.counters["dump_floor_s"] = floor;
    state.counters["backup_s"] = backupStep.seconds;
    state.counters["backup_over_floor_pct"] = (backupStep.seconds / floor - 1.0) * 100.0;
    state.counters["verify_s"] = verifyStep.seconds;
    state.counters["verify_over_floor_pct"] = (verifyStep.seconds / floor - 1.0) * 100.0;
    state.counters["wall_s"] = wall;
  }
  for (const std::string& file : {backup, flash, upgrade})
    std::remove(file.c_str());
  ::rmdir(folder);
}

BENCHMARK(BM_BackupAndVerificationAgainstTheDumpFloor)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
