/*
 * Carries out the service list's edit, insert, delete, move and switch commands on the per-node
 * service lists that navigator items hold. Each shown row carries a RowReference naming a node and
 * a position inside that node's list, and every command turns rows into those positions before
 * changing anything. After a change, a command redraws only the touched positions with RefreshRows
 * or rebuilds the whole list with Refill. Deletions also free the records, close the order gaps
 * and strip the freed slots from every cached list in the tree. The commands that change data each
 * open a named StepScope first.
 */
#include "editing/service_commands.hpp"

#include <algorithm>
#include <set>

#include "database/undo_history.hpp"

namespace kestravin {
namespace {

// Gives null for a row outside the list, so callers need only one test.
const RowReference* RefOf(const ServiceList& list, int row) {
  if (row < 0 || row >= list.RowCount()) return nullptr;
  return &list.Rows()[static_cast<std::size_t>(row)].ref;
}

// The node's list when `position` lies inside it.
NodeServiceList* ListAt(ChannelDatabase& db, ItemId node, int position) {
  TreeItemData* data = db.Navigator().Data(node);
  // Callers pass the larger of two positions, so both positions fit once the smaller one is
  // checked for being non-negative.
  if (data == nullptr || position < 0 ||
      static_cast<std::size_t>(position) >= data->services.size()) {
    return nullptr;
  }
  return &data->services;
}

// Exchanges the services of two rows, their list entries and their order numbers.
bool ExchangeRows(ChannelDatabase& db, const ServiceList& list, int a, int b) {
  const RowReference* ra = RefOf(list, a);
  const RowReference* rb = RefOf(list, b);
  // Rows that belong to two different nodes are refused.
  if (ra == nullptr || rb == nullptr || ra->node != rb->node) return false;
  NodeServiceList* services = ListAt(db, ra->node, std::max(ra->position, rb->position));
  if (services == nullptr || std::min(ra->position, rb->position) < 0) return false;
  auto& x = (*services)[static_cast<std::size_t>(ra->position)];
  auto& y = (*services)[static_cast<std::size_t>(rb->position)];
  // After the swap, x and y hold each other's slots, and SwapOrder is given both so that the order
  // numbers stay with the positions. For example, slot 10 (order 5) at position 3 and slot 11
  // (order 6) at position 4 leave order 5 at position 3, now on slot 11.
  std::swap(x, y);
  db.SwapOrder(NodeKind::Service, x, y);
  return true;
}

// The row shown for `entered` after the checks of the index dialog, or -1.
int EnteredRow(ChannelDatabase& db, const ServiceList& list, int row, int entered) {
  // entered is 1-based, so with 5 rows only 1 to 5 are valid, and the selected row's own number is
  // refused as well. Row 2 with 5 entered gives row 4.
  if (entered <= 0 || entered > list.RowCount()) {
    db.Messages().ShowMessage("Invalid index");
    return -1;
  }
  if (entered == row + 1) {
    db.Messages().ShowMessage("Same to index selected");
    return -1;
  }
  return entered - 1;
}

// Drops freed services from the lists that navigator items keep.
void ForgetServices(NavigatorTree& tree, const std::set<int>& freed) {
  if (freed.empty()) return;
  // One flag a slot: every cached list of every item is walked.
  std::vector<char> gone(static_cast<std::size_t>(*freed.rbegin()) + 1, 0);
  // Negative slots are not flagged.
  for (int slot : freed) {
    if (slot >= 0) gone[static_cast<std::size_t>(slot)] = 1;
  }
  const auto is_gone = [&gone](int slot) {
    return slot >= 0 && static_cast<std::size_t>(slot) < gone.size() &&
           gone[static_cast<std::size_t>(slot)] != 0;
  };
  // Only items whose cached list holds a freed slot get a new list; the others keep theirs
  // untouched.
  for (ItemId item : tree.PreOrder()) {
    const NodeServiceList& cached = tree.Data(item)->services;
    if (std::ranges::none_of(cached, is_gone)) continue;
    NodeServiceList kept;
    std::ranges::copy_if(cached, std::back_inserter(kept),
                         [&](int slot) { return !is_gone(slot); });
    tree.SetServices(item, std::move(kept));
  }
}

}  // namespace

std::optional<ServiceTarget> EditTarget(const ServiceList& list, int selected_row) {
  const RowReference* ref = RefOf(list, selected_row);
  if (ref == nullptr) return std::nullopt;
  return ServiceTarget{ref->node, ref->position, ServiceEditMode::Edit};
}

std::optional<ServiceTarget> InsertTarget(const ChannelDatabase& db, const ServiceList& list,
                                          int selected_row) {
  const NavigatorTree& tree = db.Navigator();
  const RowReference* ref = RefOf(list, selected_row);
  // With no row, the tree's selected node is used.
  if (ref == nullptr && tree.Selected() == kNoItem) return std::nullopt;
  const ItemId node = ref != nullptr ? ref->node : tree.Selected();
  const TreeItemData* data = tree.Data(node);
  if (data == nullptr || data->kind != TreeItemKind::TransponderItem) return std::nullopt;
  if (ref == nullptr) return ServiceTarget{node, 0, ServiceEditMode::Append};
  return ServiceTarget{node, ref->position, ServiceEditMode::Insert};
}

void ServiceEdited(ServiceList& list, int row, const ServiceTarget& target) {
  // Refreshes only the edited position of the owner's list.
  list.RefreshRows(target.position, target.position, row, target.owner);
}

void ServiceInserted(ChannelDatabase& db, ServiceList& list, const ServiceTarget& target) {
  StepScope step(db, "Insert Channel");
  NavigatorTree& tree = db.Navigator();
  // The satellite's list is rebuilt with the new service when the transponder is shown.
  const ItemId satellite = tree.Parent(target.owner);
  // An owner without a parent has no satellite list to clear.
  if (tree.Exists(satellite)) tree.SetServices(satellite, {});
  list.Refill();
  db.view.modified = true;
}

int RowShowing(const ServiceList& list, int slot) {
  // A negative slot never matches; otherwise the first row showing the slot is returned.
  if (slot < 0) return -1;
  for (int row = 0; row < list.RowCount(); ++row) {
    if (list.SlotOf(row) == slot) return row;
  }
  return -1;
}

// rows is taken by value so it can be sorted here.
bool DeleteServices(ChannelDatabase& db, ServiceList& list, std::vector<int> rows) {
  if (rows.empty()) return true;
  StepScope step(db, "Delete Channel");
  // After sorting, a -1 row comes first and fails before any service is freed.
  std::ranges::sort(rows);
  std::set<int> freed;
  for (int row : rows) {
    const char* failure = nullptr;
    const RowReference* ref = RefOf(list, row);
    const TreeItemData* node = ref == nullptr ? nullptr : db.Navigator().Data(ref->node);
    if (row == -1) {
      failure = "del failed 0";
    } else if (ref == nullptr) {
      failure = "del failed 1";
    } else if (node == nullptr) {
      failure = "del failed 2";
    } else if (ref->position < 0 ||
               static_cast<std::size_t>(ref->position) >= node->services.size()) {
      // An empty list reports 4, and a position past the end of a non-empty list reports 3.
      failure = node->services.empty() ? "del failed 4" : "del failed 3";
    }
    // Services freed for earlier rows stay freed, and their slots are still dropped from the
    // cached lists before false is returned.
    if (failure != nullptr) {
      db.Messages().ShowMessage(failure);
      ForgetServices(db.Navigator(), freed);
      return false;
    }
    auto& entry = db.Navigator().Data(ref->node)->services[static_cast<std::size_t>(ref->position)];
    db.FreeNode(NodeKind::Service, entry);
    freed.insert(entry);
    // The freed entry becomes -1 instead of being erased, so the positions that later rows point
    // to in the same list do not shift.
    entry = -1;
  }
  db.CloseOrderGaps();
  ForgetServices(db.Navigator(), freed);
  NavigatorTree& tree = db.Navigator();
  // ForgetServices only removes slots, so the All Services list is rebuilt from the database.
  if (const ItemId all = tree.FindRoot(TreeItemKind::AllServicesRoot); all != kNoItem) {
    tree.SetServices(all, db.BuildAllServicesList());
  }
  list.Refill();
  db.view.modified = true;
  return true;
}

void DeleteServiceSlots(ChannelDatabase& db, ServiceList& list, const std::vector<int>& slots) {
  if (slots.empty()) return;
  StepScope step(db, "Delete Channel");
  // The set drops duplicate slots, so each slot is freed once.
  const std::set<int> freed(slots.begin(), slots.end());
  for (int slot : freed)
    db.FreeNode(NodeKind::Service, slot);
  db.CloseOrderGaps();
  ForgetServices(db.Navigator(), freed);
  // Shown, "All Services" gets its new list from the refill.
  NavigatorTree& tree = db.Navigator();
  const ItemId all = tree.FindRoot(TreeItemKind::AllServicesRoot);
  if (all != kNoItem && list.CurrentNode() != all) tree.SetServices(all, db.BuildAllServicesList());
  list.Refill();
  db.view.modified = true;
}

int MoveServiceDown(ChannelDatabase& db, ServiceList& list, int row) {
  // The row needs a row below it. The selection then follows the moved service to row + 1.
  if (row < 0 || list.RowCount() < 2 || row >= list.RowCount() - 1) return -1;
  StepScope step(db, "Move Channel Down");
  if (!ExchangeRows(db, list, row, row + 1)) return -1;
  // The references are read again after the exchange; both lie in one node, and the positions
  // between them are redrawn.
  const RowReference a = *RefOf(list, row);
  const RowReference b = *RefOf(list, row + 1);
  list.RefreshRows(std::min(a.position, b.position), std::max(a.position, b.position), row, a.node);
  db.view.modified = true;
  return row + 1;
}

int MoveServiceUp(ChannelDatabase& db, ServiceList& list, int row) {
  // The row needs a row above it, and the selection follows the service to row - 1.
  if (row <= 0 || list.RowCount() < 2 || row >= list.RowCount()) return -1;
  StepScope step(db, "Move Channel Up");
  if (!ExchangeRows(db, list, row, row - 1)) return -1;
  const RowReference a = *RefOf(list, row - 1);
  const RowReference b = *RefOf(list, row);
  list.RefreshRows(std::min(a.position, b.position), std::max(a.position, b.position), row - 1,
                   a.node);
  db.view.modified = true;
  return row - 1;
}

int MoveServiceTo(ChannelDatabase& db, ServiceList& list, int row, int entered) {
  if (row < 0 || list.RowCount() == 0) return -1;
  const int target = EnteredRow(db, list, row, entered);
  if (target < 0) return -1;
  StepScope step(db, "Move Channel");
  const RowReference from = *RefOf(list, row);
  const RowReference to = *RefOf(list, target);
  // j is where the service is and i is where it goes, both positions in the from node's list.
  const int j = from.position;
  const int i = to.position;
  NodeServiceList* services = ListAt(db, from.node, std::max(i, j));
  if (services == nullptr || std::min(i, j) < 0) return -1;
  const int lo = std::min(i, j);
  const int hi = std::max(i, j);
  std::vector<std::int16_t> orders;
  // The order numbers of positions lo..hi are saved before the list changes; a service without one
  // gives -1.
  for (int p = lo; p <= hi; ++p) {
    orders.push_back(
        db.OrderOf(NodeKind::Service, (*services)[static_cast<std::size_t>(p)]).value_or(-1));
  }
  const auto first = services->begin();
  // Moving up, [i, j] turns right by one, so i = 1 and j = 4 on a b c d e gives a e b c d. Moving
  // down, [j, i] turns left by one, so j = 1 and i = 4 gives a c d e b.
  if (i < j) {
    std::rotate(first + i, first + j, first + j + 1);
  } else {
    std::rotate(first + j, first + j + 1, first + i + 1);
  }
  // Each position keeps the order number it had, so the receiver's numbering stays a set.
  std::vector<std::int16_t> sorted = orders;
  std::ranges::sort(sorted);
  // Two positions with the same number stop the move before any number is written.
  if (std::ranges::adjacent_find(sorted) != sorted.end()) {
    db.Messages().ShowMessage("Order Error!");
    return -1;
  }
  for (int p = lo; p <= hi; ++p) {
    db.SetOrder(NodeKind::Service, (*services)[static_cast<std::size_t>(p)],
                orders[static_cast<std::size_t>(p - lo)]);
  }
  // Redraws the positions between the two ends, starting from the upper of the two rows.
  list.RefreshRows(lo, hi, std::min(target, row), from.node);
  db.view.modified = true;
  return target;
}

int SwitchServices(ChannelDatabase& db, ServiceList& list, int row, int entered) {
  if (row < 0 || list.RowCount() == 0) return -1;
  const int target = EnteredRow(db, list, row, entered);
  if (target < 0) return -1;
  StepScope step(db, "Switch Channels");
  // The references are taken before the exchange; the exchange changes which slot each position
  // holds, not the rows' positions.
  const RowReference from = *RefOf(list, row);
  const RowReference to = *RefOf(list, target);
  if (!ExchangeRows(db, list, row, target)) return -1;
  list.RefreshRows(std::min(from.position, to.position), std::max(from.position, to.position),
                   std::min(target, row), from.node);
  db.view.modified = true;
  // The entered row now shows the service that was selected.
  return target;
}

}  // namespace kestravin
