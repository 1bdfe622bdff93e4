// copy-from of 1 000 services out of a second 8 000-service file and convert of an
// 8 000-service image to another template, each side by side with opening that image once.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "database/lineup_conversion.hpp"
#include "document/second_file.hpp"
#include "document/template_conversion.hpp"
#include "editing/service_copy.hpp"
#include "opened_image.hpp"
#include "support/file_io.hpp"

namespace {

using namespace kestravin;

constexpr int kServices = 8000;
constexpr int kCopied = 1000;
// The user database holds about 8 500 services: the copies need room.
constexpr int kTarget = 6000;

// The synthetic lineup with other Service IDs: every service of it is new to the first.
const std::string& OtherImage() {
  static const std::string path = [] {
    std::vector<LineupSatellite> lineup = bench::SyntheticLineup(kServices);
    for (LineupSatellite& sat : lineup) {
      for (LineupTransponder& tp : sat.transponders) {
        for (LineupService& s : tp.services)
          s.serviceId += 50000;
      }
    }
    const std::string out = "/tmp/kestravin-bench-other.bin";
    bench::QuietPrompter prompter;
    std::string reason;
    WriteLineupImage(bench::SampleTemplate(), lineup, out, prompter, &reason);
    return out;
  }();
  return path;
}

const RecordTemplate& NextTemplate() {
  static const RecordTemplate tmpl = [] {
    bench::QuietPrompter prompter;
    RecordTemplate t;
    ParseTemplate(KESTRAVIN_NEXT_TEMPLATE, t, prompter);
    return t;
  }();
  return tmpl;
}

// An image of the later layout for the lineup to go into.
const std::string& NextImage() {
  static const std::string path = [] {
    const std::string out = "/tmp/kestravin-bench-next.bin";
    bench::QuietPrompter prompter;
    std::string reason;
    WriteLineupImage(NextTemplate(), bench::SyntheticLineup(kServices), out, prompter, &reason);
    return out;
  }();
  return path;
}

void BM_OpenOneImage(benchmark::State& state) {
  for (auto _ : state) {
    bench::OpenedImage opened;
    if (!opened.Open(static_cast<int>(state.range(0)))) {
      return state.SkipWithError("the image does not open");
    }
  }
}

// As the script verb runs it into a 6 000-service image: the second file (8 000 services)
// opened, its first 1 000 rows copied.
void BM_CopyFrom1000Services(benchmark::State& state) {
  bench::OpenedImage target;
  if (!target.Open(kTarget)) return state.SkipWithError("the image does not open");
  int copied = 0;
  for (auto _ : state) {
    bench::QuietPrompter prompter;
    ChannelDocument second(prompter);
    std::string reason;
    if (!OpenSecondFile(second, OtherImage(), true, bench::SampleTemplate(), reason)) {
      return state.SkipWithError(reason.c_str());
    }
    const NodeServiceList all = second.Database().AllServicesByOrder();
    const std::vector<int> slots(all.begin(), all.begin() + kCopied);
    copied = CopyServices(target.Db(), second.Database(), slots).copied;
    state.PauseTiming();
    target.Db().History().Undo(target.Db());
    state.ResumeTiming();
  }
  state.counters["copied"] = copied;
}

// As `convert IN OUT --into IMAGE` runs it: the source opened, the image of the later layout
// opened, the lineup converted into it and the image written with both databases.
void BM_Convert8000Services(benchmark::State& state) {
  int services = 0;
  for (auto _ : state) {
    bench::QuietPrompter prompter;
    ChannelDocument source(prompter);
    std::string reason;
    if (!OpenSecondFile(source, bench::ImageWith(kServices), true, bench::SampleTemplate(),
                        reason)) {
      return state.SkipWithError(reason.c_str());
    }
    const ConversionTarget target{"/tmp/kestravin-bench-converted.bin", NextImage(), false};
    const TemplateConversion conversion =
        ConvertToTemplate(source.Database(), NextTemplate(), target, prompter);
    if (!conversion.written) return state.SkipWithError("the lineup was not converted");
    services = conversion.result.services;
  }
  state.counters["services"] = services;
}

// The parts of the convert above, each alone: the image of the later layout opened for the
// lineup, and the lineup converted into it with both files already open.
void BM_OpenTargetImage(benchmark::State& state) {
  for (auto _ : state) {
    bench::QuietPrompter prompter;
    ChannelDocument target(prompter);
    target.Database().Template() = NextTemplate();
    if (!target.OpenImageForNewLineup(NextImage())) {
      return state.SkipWithError("the image of the later layout does not open");
    }
  }
}

void BM_ConvertOpenedLineup(benchmark::State& state) {
  bench::QuietPrompter prompter;
  ChannelDocument source(prompter);
  std::string reason;
  if (!OpenSecondFile(source, bench::ImageWith(kServices), true, bench::SampleTemplate(), reason)) {
    return state.SkipWithError(reason.c_str());
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto target = std::make_unique<ChannelDocument>(prompter);
    target->Database().Template() = NextTemplate();
    const bool opened = target->OpenImageForNewLineup(NextImage());
    state.ResumeTiming();
    if (!opened) return state.SkipWithError("the image of the later layout does not open");
    if (!ConvertLineup(source.Database(), target->Database(), false).built) {
      return state.SkipWithError("the lineup was not converted");
    }
    state.PauseTiming();
    target.reset();
    state.ResumeTiming();
  }
}

// What a convert into an image cannot leave out however fast the rest: the image written
// through the atomic writer (write, fsync, rename, the folder's fsync).
void BM_WriteImageAtomically(benchmark::State& state) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(NextImage(), bytes)) return state.SkipWithError("the image cannot be read");
  for (auto _ : state) {
    if (!WriteFileAtomically("/tmp/kestravin-bench-written.bin", bytes)) {
      return state.SkipWithError("the image was not written");
    }
  }
}

// What convert writes, without the conversion: the image opened and saved with both databases.
void BM_OpenAndSaveBothDatabases(benchmark::State& state) {
  for (auto _ : state) {
    bench::BothChunks both("/tmp/kestravin-bench-saved.bin");
    ChannelDocument doc(both);
    doc.Database().Template() = bench::SampleTemplate();
    if (!doc.OpenImageDefaultChunk(bench::ImageWith(kServices))) {
      return state.SkipWithError("the image does not open");
    }
    doc.Database().view.modified = true;
    if (doc.SaveAs() != 1) return state.SkipWithError("the image was not saved");
  }
}

BENCHMARK(BM_OpenOneImage)->Arg(kTarget)->Arg(kServices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndSaveBothDatabases)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyFrom1000Services)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert8000Services)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTargetImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertOpenedLineup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteImageAtomically)->Unit(benchmark::kMillisecond);

}  // namespace
