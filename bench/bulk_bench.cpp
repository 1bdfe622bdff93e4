// Many services at once on the 8 000-service image: the same field set on 1 000 rows, a
// favourite group given to 1 000 rows, 1 000 services handed to another transponder and a
// favourite group of 1 000 services listed, each side by side with the refill of "All
// Services" in the same run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "database/favourite_groups.hpp"
#include "editing/bulk_service_commands.hpp"
#include "opened_image.hpp"

namespace {

using namespace kestravin;

constexpr int kServices = 8000;
constexpr int kChosen = 1000;

using Opened = bench::OpenedImage;

// Every eighth row of "All Services".
std::vector<int> ChosenRows() {
  std::vector<int> rows;
  for (int k = 0; k < kChosen; ++k)
    rows.push_back(k * (kServices / kChosen));
  return rows;
}

void BM_RefillAllServices(benchmark::State& state) {
  Opened opened;
  if (!opened.Open(kServices)) return state.SkipWithError("the image does not open");
  for (auto _ : state)
    opened.list->Refill();
}

// Two PCR PIDs in turn, so that every round writes all 1 000 services.
void BM_SetThousandRows(benchmark::State& state) {
  Opened opened;
  if (!opened.Open(kServices)) return state.SkipWithError("the image does not open");
  const std::vector<int> rows = ChosenRows();
  bool odd = false;
  for (auto _ : state) {
    odd = !odd;
    const std::string pcr = odd ? "7001" : "7002";
    const auto refusal = SetServiceFields(opened.Db(), *opened.list, rows,
                                          [&pcr](ServiceForm& form) { form.values.pcrPid = pcr; });
    if (refusal) return state.SkipWithError(refusal->message.text.c_str());
  }
}

// Group 3 added and taken away in turn.
void BM_FavThousandRows(benchmark::State& state) {
  Opened opened;
  if (!opened.Open(kServices)) return state.SkipWithError("the image does not open");
  const std::vector<int> rows = ChosenRows();
  bool add = false;
  for (auto _ : state) {
    add = !add;
    const std::uint8_t group = 1u << 2;
    if (!ChangeFavouriteGroups(opened.Db(), *opened.list, rows, add ? group : 0, add ? 0 : group)) {
      return state.SkipWithError("the services have no favourite groups");
    }
  }
}

// To the first TP of the first satellite and of the second in turn.
void BM_MoveThousandToTp(benchmark::State& state) {
  Opened opened;
  if (!opened.Open(kServices)) return state.SkipWithError("the image does not open");
  const NavigatorTree& tree = opened.Db().Navigator();
  const ItemId root = tree.FindRoot(TreeItemKind::SatelliteRoot);
  const ItemId tps[] = {tree.NthChild(tree.NthChild(root, 0), 0),
                        tree.NthChild(tree.NthChild(root, 1), 0)};
  const std::vector<int> rows = ChosenRows();
  int turn = 0;
  for (auto _ : state) {
    turn = 1 - turn;
    if (!MoveServicesToTransponder(opened.Db(), *opened.list, rows, tps[turn])) {
      return state.SkipWithError("no transponder to move to");
    }
  }
}

// Group 1 holds every eighth service and no other; its list is filled as selecting it does.
void BM_FillFavouriteGroup(benchmark::State& state) {
  Opened opened;
  if (!opened.Open(kServices)) return state.SkipWithError("the image does not open");
  std::vector<int> every_row(kServices);
  for (int row = 0; row < kServices; ++row)
    every_row[static_cast<std::size_t>(row)] = row;
  ChangeFavouriteGroups(opened.Db(), *opened.list, every_row, 0, 1);
  ChangeFavouriteGroups(opened.Db(), *opened.list, ChosenRows(), 1, 0);
  const ItemId group = FavouriteGroupItem(opened.Db().Navigator(), 1);
  for (auto _ : state) {
    opened.list->FillServiceList(group);
    if (opened.list->RowCount() != kChosen) return state.SkipWithError("the group is not full");
  }
}

BENCHMARK(BM_RefillAllServices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetThousandRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FavThousandRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveThousandToTp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillFavouriteGroup)->Unit(benchmark::kMillisecond);

}  // namespace
