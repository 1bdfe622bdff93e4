/*
 * Reorders the used satellite and TP slot offsets so that a receiver listing by slot sees the
 * navigator's order. SlotsOf gathers the used slots of a list of items. Point gives those slots,
 * sorted, the offsets the items' slots had, first for the satellites and then for each satellite's
 * TPs among that satellite's own slots only. The saved tables go back to the caller for
 * RestoreSlotOffsets once writing is done.
 */
#include "database/tree_order.hpp"

#include <algorithm>
#include <utility>

namespace kestravin {
namespace {

// The slots of `items` in their order, each used slot once.
std::vector<int> SlotsOf(const ChannelDatabase& db, const std::vector<ItemId>& items,
                         const SlotTable& table) {
  std::vector<int> slots;
  for (ItemId item : items) {
    const TreeItemData* data = db.Navigator().Data(item);
    // Free slots are skipped, and a slot listed twice counts once.
    if (data == nullptr || table.OffsetOf(data->slot) == kFreeSlot) continue;
    if (std::ranges::find(slots, data->slot) == slots.end()) slots.push_back(data->slot);
  }
  return slots;
}

// The used slots, in slot order, take the records of `slots` in their order.
void Point(SlotTable& table, const std::vector<std::int32_t>& before,
           const std::vector<int>& slots) {
  // Reads only from before, so the writes cannot feed each other: slots [5, 2, 8] give offsets[2]
  // = before[5], offsets[5] = before[2] and offsets[8] = before[8].
  std::vector<int> targets = slots;
  std::ranges::sort(targets);
  for (std::size_t k = 0; k < slots.size(); ++k) {
    table.offsets[static_cast<std::size_t>(targets[k])] =
        before[static_cast<std::size_t>(slots[k])];
  }
}

}  // namespace

SlotOffsets PointSlotsInTreeOrder(ChannelDatabase& db) {
  SlotTable& satellites = db.Area().tables[KindIndex(NodeKind::Satellite)];
  SlotTable& transponders = db.Area().tables[KindIndex(NodeKind::Transponder)];
  SlotOffsets saved{satellites.offsets, transponders.offsets};
  const NavigatorTree& tree = db.Navigator();
  const ItemId root = tree.FindRoot(TreeItemKind::SatelliteRoot);
  // Without a satellite root nothing moves, but the copy still comes back for the restore.
  if (root == kNoItem) return saved;
  const std::vector<ItemId>& sat_items = tree.Children(root);
  Point(satellites, saved[0], SlotsOf(db, sat_items, satellites));
  for (ItemId satellite : sat_items)
    Point(transponders, saved[1], SlotsOf(db, tree.Children(satellite), transponders));
  return saved;
}

void RestoreSlotOffsets(ChannelDatabase& db, SlotOffsets saved) {
  db.Area().tables[KindIndex(NodeKind::Satellite)].offsets = std::move(saved[0]);
  db.Area().tables[KindIndex(NodeKind::Transponder)].offsets = std::move(saved[1]);
}

}  // namespace kestravin
