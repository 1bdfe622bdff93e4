// Comparing two 8 000-service lineups that differ in 1 000 places (renamed, re-PIDed, removed,
// added and moved services), both already open, side by side with opening one of them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "listing/lineup_diff.hpp"
#include "opened_image.hpp"

namespace {

using namespace kestravin;

constexpr int kServices = 8000;
// One change in every eight of the 8 000 services.
constexpr int kChanges = 1000;

// The synthetic lineup with a change at every eighth service, five kinds in turn.
const std::string& ChangedImage() {
  static const std::string path = [] {
    std::vector<LineupSatellite> lineup = bench::SyntheticLineup(kServices);
    int k = 0;
    for (LineupSatellite& sat : lineup) {
      for (LineupTransponder& tp : sat.transponders) {
        std::vector<LineupService> kept;
        for (LineupService& s : tp.services) {
          // k counts services across all transponders; k++ tests the old value and k / 8 reads the
          // new one, so k = 0 gives 1 / 8 % 5 = 0 (rename), k = 8 gives 9 / 8 = 1 (re-PID), and so
          // on up to k = 32 giving 4 (swap), then k = 40 is back to 0.
          const int change = k++ % 8 == 0 ? (k / 8) % 5 : -1;
          if (change == 0) s.name += " HD";
          if (change == 1) s.videoPid += 1;
          // An added service goes in just before the one it copies, with a Service ID 50 000
          // higher.
          if (change == 3) kept.push_back({"New " + s.name, 1, s.serviceId + 50000});
          if (change != 2) kept.push_back(s);
          // Swaps this service with the first one kept on the transponder, moving it to the front;
          // if nothing else is kept yet, it stays where it is.
          if (change == 4) std::swap(kept.front(), kept.back());
        }
        tp.services = std::move(kept);
      }
    }
    const std::string out = "/tmp/kestravin-bench-diff.bin";
    bench::QuietPrompter prompter;
    std::string reason;
    WriteLineupImage(bench::SampleTemplate(), lineup, out, prompter, &reason);
    return out;
  }();
  return path;
}

void BM_OpenOneLineup(benchmark::State& state) {
  for (auto _ : state) {
    bench::OpenedImage opened;
    if (!opened.Open(kServices)) return state.SkipWithError("the image does not open");
  }
}

void BM_CompareTwoOpenLineups(benchmark::State& state) {
  bench::OpenedImage before;
  if (!before.Open(kServices)) return state.SkipWithError("the image does not open");
  bench::QuietPrompter prompter;
  ChannelDocument after(prompter);
  after.Database().Template() = bench::SampleTemplate();
  after.Database().view.renumberOnRearrange = true;
  if (!after.OpenImageUserChunk(ChangedImage())) {
    return state.SkipWithError("the changed image does not open");
  }
  std::size_t differences = 0;
  for (auto _ : state) {
    // Both the comparison and the rendering of its lines are timed; the counter shows the line
    // count of the last round.
    const LineupDiff diff = CompareLineups(before.Db(), after.Database());
    differences = DiffLines(diff).size();
  }
  state.counters["differences"] = static_cast<double>(differences);
}

BENCHMARK(BM_OpenOneLineup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareTwoOpenLineups)->Unit(benchmark::kMillisecond);

}  // namespace
