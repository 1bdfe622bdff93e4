// Opening a flash image through its user database and filling "All Services", for lineups of
// 1 000, 4 000 and 8 000 services, side by side with a plain read and chunk walk (every
// chunk's CRC checked) of the same file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "database/channel_document.hpp"
#include "database/lineup.hpp"
#include "database/service_list.hpp"
#include "image/chunk_chain.hpp"
#include "support/file_io.hpp"
#include "template/template_parser.hpp"

namespace {

using namespace kestravin;

class QuietPrompter : public Prompter {
 protected:
  void Show(std::string_view text, std::string_view, MessageIcon) override {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  }
  bool Ask(std::string_view, std::string_view) override { return false; }
};

const RecordTemplate& Template() {
  static const RecordTemplate tmpl = [] {
    QuietPrompter prompter;
    RecordTemplate t;
    ParseTemplate(KESTRAVIN_SAMPLE_TEMPLATE, t, prompter);
    return t;
  }();
  return tmpl;
}

// Four satellites, twenty services a transponder.
std::vector<LineupSatellite> Lineup(int services) {
  std::vector<LineupSatellite> lineup(4);
  for (int i = 0; i < services; ++i) {
    LineupSatellite& sat = lineup[static_cast<std::size_t>(i % 4)];
    if (i % 80 < 4) {
      sat.name = "Satellite " + std::to_string(i % 4 + 1);
      sat.transponders.push_back(
          {10700 + static_cast<int>(sat.transponders.size()) * 7, i % 2, 27500, {}});
    }
    LineupService s;
    s.name = "Service " + std::to_string(i);
    s.serviceId = i;
    s.videoPid = 100 + i % 8000;
    s.audioPids[0] = 101 + i % 8000;
    s.pcrPid = s.videoPid;
    sat.transponders.back().services.push_back(s);
  }
  return lineup;
}

const std::string& ImageWith(int services) {
  static std::map<int, std::string> paths;
  auto& path = paths[services];
  if (path.empty()) {
    path = "/tmp/kestravin-bench-" + std::to_string(services) + ".bin";
    QuietPrompter prompter;
    std::string reason;
    if (!WriteLineupImage(Template(), Lineup(services), path, prompter, &reason)) {
      std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), reason.c_str());
    }
  }
  return path;
}

// Cells are read when a view shows them; `format_all` formats every cell, as a full listing
// (kestravin-cli list) does.
void OpenAndFill(benchmark::State& state, bool format_all) {
  const std::string& path = ImageWith(static_cast<int>(state.range(0)));
  QuietPrompter prompter;
  for (auto _ : state) {
    ChannelDocument doc(prompter);
    doc.Database().Template() = Template();
    doc.Database().renumberOnRearrange = true;
    if (!doc.OpenImageUserChunk(path)) state.SkipWithError("the image does not open");
    ServiceList list(doc.Database());
    list.BuildColumns(kServiceKind);
    list.FillServiceList(doc.Database().Navigator().FindRoot(TreeItemKind::AllServicesRoot));
    if (list.RowCount() != state.range(0)) state.SkipWithError("rows missing");
    for (int r = 0; format_all && r < list.RowCount(); ++r)
      benchmark::DoNotOptimize(list.Cells(r));
    benchmark::DoNotOptimize(list.Rows().data());
  }
}

void BM_OpenUserDatabaseAndFillAllServices(benchmark::State& state) {
  OpenAndFill(state, false);
}

void BM_OpenFillAndFormatEveryCell(benchmark::State& state) {
  OpenAndFill(state, true);
}

void BM_ReadAndWalkChunks(benchmark::State& state) {
  const std::string& path = ImageWith(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes;
    ReadWholeFile(path, bytes);
    if (WalkChunkChain(bytes, nullptr) != 3) state.SkipWithError("the chain is broken");
  }
}

}  // namespace

BENCHMARK(BM_OpenUserDatabaseAndFillAllServices)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFillAndFormatEveryCell)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndWalkChunks)->Arg(1000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);
