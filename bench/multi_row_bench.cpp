// Many rows at once on the 8 000-service image: sorting "All Services" by name, moving 1 000
// selected rows as a block and removing duplicates, each a recorded step, side by side with
// the refill of "All Services" that follows every command in the editor.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "editing/multi_row_commands.hpp"
#include "listing/service_list.hpp"
#include "opened_image.hpp"

namespace {

using namespace kestravin;

constexpr int kServices = 8000;
constexpr int kMoved = 1000;

using Opened = bench::OpenedImage;

void BM_RefillAllServices(benchmark::State& state) {
  Opened opened;
  if (!opened.Open(kServices)) return state.SkipWithError("the image does not open");
  for (auto _ : state)
    opened.list->Refill();
}

// Ascending and descending in turn, so that every round hands out all 8 000 services anew.
void BM_SortAllServicesByName(benchmark::State& state) {
  Opened opened;
  if (!opened.Open(kServices)) return state.SkipWithError("the image does not open");
  bool ascending = false;
  for (auto _ : state) {
    ascending = !ascending;
    SortRows(opened.Db(), *opened.list, "Service Name",
             ascending ? SortDirection::Ascending : SortDirection::Descending);
  }
}

// Every eighth row, 1 000 of them, as one block to the middle of the list.
void BM_MoveThousandRows(benchmark::State& state) {
  Opened opened;
  if (!opened.Open(kServices)) return state.SkipWithError("the image does not open");
  std::vector<int> rows;
  for (int k = 0; k < kMoved; ++k)
    rows.push_back(k * 8);
  for (auto _ : state) {
    if (!MoveRowsTo(opened.Db(), *opened.list, rows, kServices / 2)) {
      return state.SkipWithError("the move was refused");
    }
  }
}

// 1 000 services given the Service ID of another service on their transponder, then removed;
// the undo that brings them back is not timed.
void BM_RemoveThousandDuplicates(benchmark::State& state) {
  Opened opened;
  if (!opened.Open(kServices)) return state.SkipWithError("the image does not open");
  ChannelDatabase& db = opened.Db();
  const int sid = FindField(db.Template(), NodeKind::Service, FieldList::Columns, "Service ID");
  std::map<std::pair<int, int>, std::vector<int>> by_tp;  // satellite, TP: slots
  for (int row = 0; row < opened.list->RowCount(); ++row) {
    const int slot = opened.list->SlotOf(row);
    by_tp[{db.ReadNumberByName(NodeKind::Service, slot, "sat_id").value_or(-1),
           db.ReadNumberByName(NodeKind::Service, slot, "Transponder").value_or(-1)}]
        .push_back(slot);
  }
  int twins = 0;
  for (std::size_t k = 1; twins < kMoved && k < 20; ++k) {
    for (auto it = by_tp.begin(); twins < kMoved && it != by_tp.end(); ++it) {
      const std::vector<int>& slots = it->second;
      if (k >= slots.size()) continue;
      const auto first = db.ReadColumnByName(NodeKind::Service, slots[0], "Service ID");
      db.SetFieldIfChanged(NodeKind::Service, slots[k], sid, first.value_or("0"));
      ++twins;
    }
  }
  db.History().Clear();
  for (auto _ : state) {
    const int removed = RemoveDuplicateServices(db, *opened.list);
    state.PauseTiming();
    if (removed != kMoved) return state.SkipWithError("not every twin was removed");
    db.History().Undo(db);
    opened.list->Refill();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_RefillAllServices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortAllServicesByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveThousandRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveThousandDuplicates)->Unit(benchmark::kMillisecond);

}  // namespace
