// The undo history on the 8 000-service image: recording a step, undoing and redoing it, and
// the memory 1 000 single-service edits hold, side by side with the refill of "All Services"
// that follows every step in the editor.
#include <benchmark/benchmark.h>

#include <string>

#include "editing/service_commands.hpp"
#include "listing/service_list.hpp"
#include "opened_image.hpp"

namespace {

using namespace kestravin;

constexpr int kServices = 8000;
constexpr int kEdits = 1000;
constexpr double kMiB = 1024.0 * 1024.0;

// The opened image, with the service dialog's OK as a step to record.
struct Opened : bench::OpenedImage {
  // The service dialog's OK on a row with a new name: one step.
  void Rename(int row, const std::string& name) {
    const auto target = EditTarget(*list, row);
    ServiceForm form(Db(), target->owner, target->position, target->mode);
    form.values.name = name;
    form.Accept();
    form.Write();
  }
};

void BM_RefillAllServices(benchmark::State& state) {
  Opened opened;
  if (!opened.Open(kServices)) return state.SkipWithError("the image does not open");
  for (auto _ : state)
    opened.list->Refill();
}

// The edit alone, written past the history, against the same edit as a recorded step.
void BM_EditWithoutHistory(benchmark::State& state) {
  Opened opened;
  if (!opened.Open(kServices)) return state.SkipWithError("the image does not open");
  const int name =
      FindField(opened.Db().Template(), NodeKind::Service, FieldList::Columns, "Service Name");
  const int slot = opened.list->SlotOf(0);
  int n = 0;
  for (auto _ : state)
    opened.Db().SetFieldIfChanged(NodeKind::Service, slot, name, "Edit " + std::to_string(n++ % 2));
}

void BM_EditAsStep(benchmark::State& state) {
  Opened opened;
  if (!opened.Open(kServices)) return state.SkipWithError("the image does not open");
  int n = 0;
  for (auto _ : state)
    opened.Rename(0, "Edit " + std::to_string(n++ % 2));
}

// Deleting a service changes the lists of three navigator items and renumbers the order.
void BM_DeleteAsStep(benchmark::State& state) {
  Opened opened;
  if (!opened.Open(kServices)) return state.SkipWithError("the image does not open");
  for (auto _ : state) {
    DeleteServices(opened.Db(), *opened.list, {0});
    state.PauseTiming();
    opened.Db().History().Undo(opened.Db());
    opened.list->Refill();
    state.ResumeTiming();
  }
}

// One undo and one redo a round, of a single-service edit or of a delete.
void UndoRedo(benchmark::State& state, bool deleting) {
  Opened opened;
  if (!opened.Open(kServices)) return state.SkipWithError("the image does not open");
  if (deleting) {
    DeleteServices(opened.Db(), *opened.list, {0});
  } else {
    opened.Rename(0, "Edited");
  }
  UndoHistory& history = opened.Db().History();
  for (auto _ : state) {
    history.Undo(opened.Db());
    history.Redo(opened.Db());
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

void BM_UndoRedoEdit(benchmark::State& state) {
  UndoRedo(state, false);
}

void BM_UndoRedoDelete(benchmark::State& state) {
  UndoRedo(state, true);
}

// 1 000 single-service edits, each a step, on rows all over the list.
void BM_ThousandEditsHeld(benchmark::State& state) {
  for (auto _ : state) {
    Opened opened;
    if (!opened.Open(kServices)) return state.SkipWithError("the image does not open");
    for (int k = 0; k < kEdits; ++k)
      opened.Rename(k * 7 % kServices, "Edit " + std::to_string(k));
    const UndoHistory& history = opened.Db().History();
    if (history.Steps() != kEdits) state.SkipWithError("a step is missing");
    state.counters["history_MiB"] = static_cast<double>(history.HeldBytes()) / kMiB;
    const std::size_t area = opened.Db().Area().bytes.size();
    state.counters["full_copies_MiB"] = static_cast<double>(area) * 2 * kEdits / kMiB;
  }
}

BENCHMARK(BM_RefillAllServices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditWithoutHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditAsStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteAsStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedoEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedoDelete)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThousandEditsHeld)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
