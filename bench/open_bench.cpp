// Opening a flash image through its user database and filling "All Services", for lineups of
// 1 000, 4 000 and 8 000 services, side by side with a plain read and chunk walk (every
// chunk's CRC checked) of the same file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench_images.hpp"
#include "document/channel_document.hpp"
#include "document/lineup.hpp"
#include "image/chunk_chain.hpp"
#include "listing/service_list.hpp"
#include "support/file_io.hpp"

namespace {

using namespace kestravin;
using bench::ImageWith;
using bench::QuietPrompter;
using bench::SampleTemplate;

// Cells are read when a view shows them; `format_all` formats every cell, as a full listing
// (kestravin-cli list) does.
void OpenAndFill(benchmark::State& state, bool format_all) {
  const std::string& path = ImageWith(static_cast<int>(state.range(0)));
  QuietPrompter prompter;
  for (auto _ : state) {
    ChannelDocument doc(prompter);
    doc.Database().Template() = SampleTemplate();
    doc.Database().view.renumberOnRearrange = true;
    if (!doc.OpenImageUserChunk(path)) state.SkipWithError("the image does not open");
    ServiceList list(doc.Database());
    list.BuildColumns(NodeKind::Service);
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
