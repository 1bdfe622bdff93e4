/*
 * Keeps the navigator as a flat vector of nodes indexed by ItemId, each holding its data, its
 * ordered child ids and an alive flag, with the top-level ids in roots_. Ids are positions in
 * nodes_, so deleting an item only marks its node dead, and the id is not handed out again until
 * DeleteAll clears the vector. Every structural change sends the listener a pair of events: the
 * "about to" one before the vectors change and the other after. Deletion walks children before
 * parents and hands each satellite, TP and listed service slot to the caller's FreeSlot.
 */
#include "database/navigator_tree.hpp"

#include <algorithm>
#include <utility>

namespace kestravin {
namespace {

// Where the "TP…" part of a label starts, when something stands in front of it.
std::string_view::size_type TpPartStart(std::string_view label) {
  // A "TP" at position 0 also yields 0, so callers cannot tell it from a label without "TP"; both
  // mean nothing to strip or renumber.
  const auto pos = label.find("TP");
  return pos != std::string_view::npos && pos > 0 ? pos : 0;
}

// Trims only spaces and tabs; a blank or empty string comes back empty.
std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// With strip_prefix, "[ 3 ]  TP x" and "TP x" compare equal, because everything before the first
// "TP" goes before trimming.
std::string_view ComparablePart(std::string_view label, bool strip_prefix) {
  if (strip_prefix) label.remove_prefix(TpPartStart(label));
  return TrimBlanks(label);
}

// Two spaces follow the bracket: k=3 and "TP x" give "[ 3 ]  TP x", and TpPartStart finds "TP" in
// that form again.
std::string NumberedTpLabel(int k, std::string_view tp_part) {
  return "[ " + std::to_string(k) + " ]  " + std::string(tp_part);
}

}  // namespace

int ValidServiceCount(const NodeServiceList& list) {
  // Eight entries at a time without an early exit, which the compiler turns into vector
  // compares: a satellite's list runs to thousands and a copy asks once for every service.
  constexpr std::size_t kStep = 8;
  const std::int32_t* entries = list.data();
  std::size_t k = 0;
  for (; k + kStep <= list.size(); k += kStep) {
    bool free = false;
    for (std::size_t j = 0; j < kStep; ++j)
      free |= entries[k + j] == -1;
    if (free) break;
  }
  // The block loop stops at the first block of eight that holds a -1, or before a partial last
  // block, and this loop finds the exact end. With 20 entries and the first -1 at 13, the blocks
  // leave k=8 and this loop stops at 13. A list of 5 entries comes straight here.
  while (k < list.size() && entries[k] != -1)
    ++k;
  return static_cast<int>(k);
}

// Roots are bold whatever they hold, a favourite group by its last counted size, and satellites
// and TPs by whether their list has an entry before the first -1.
bool TreeItemData::Bold() const {
  if (kind == TreeItemKind::AllServicesRoot || kind == TreeItemKind::SatelliteRoot ||
      kind == TreeItemKind::FavouritesRoot) {
    return true;
  }
  if (kind == TreeItemKind::FavouriteGroup) return groupCount != 0;
  return ValidServiceCount(services) != 0;
}

ItemId NavigatorTree::InsertItem(ItemId parent, TreeItemData data) {
  // A dead or unknown parent inserts nothing; kNoItem appends a new root.
  if (parent != kNoItem && !Exists(parent)) return kNoItem;
  // The new id is the next index of nodes_, so ids only grow until DeleteAll.
  const ItemId id = static_cast<ItemId>(nodes_.size());
  // The row is taken before the push, so the AboutToInsert event already names where the item will
  // land.
  const int row = static_cast<int>(Children(parent).size());
  Notify(NavigatorEvent::AboutToInsert, parent, row, id);
  // parent must be stored before SiblingsOf(id), which reads it from the node's data.
  data.parent = parent;
  nodes_.push_back(Node{std::move(data), {}, true});
  SiblingsOf(id).push_back(id);
  Notify(NavigatorEvent::Inserted, parent, row, id);
  return id;
}

bool NavigatorTree::Exists(ItemId item) const {
  // Dead nodes stay in nodes_ with alive false, so an id in range may still not exist.
  return item >= 0 && static_cast<std::size_t>(item) < nodes_.size() && nodes_[item].alive;
}

TreeItemData* NavigatorTree::Data(ItemId item) {
  return Exists(item) ? &nodes_[item].data : nullptr;
}

const TreeItemData* NavigatorTree::Data(ItemId item) const {
  return Exists(item) ? &nodes_[item].data : nullptr;
}

ItemId NavigatorTree::Parent(ItemId item) const {
  return Exists(item) ? nodes_[item].data.parent : kNoItem;
}

const std::vector<ItemId>& NavigatorTree::Children(ItemId parent) const {
  // The returned reference lives only as long as the vector behind it; a missing parent gets a
  // shared empty list.
  static const std::vector<ItemId> kNone;
  if (parent == kNoItem) return roots_;
  return Exists(parent) ? nodes_[parent].children : kNone;
}

ItemId NavigatorTree::FindRoot(TreeItemKind kind) const {
  // The first root of that kind wins; kNoItem when there is none.
  for (ItemId root : roots_) {
    if (nodes_[root].data.kind == kind) return root;
  }
  return kNoItem;
}

int NavigatorTree::ChildCount(ItemId item) const {
  return Exists(item) ? static_cast<int>(nodes_[item].children.size()) : 0;
}

int NavigatorTree::SiblingIndex(ItemId item) const {
  // Roots get -1 here, though RowOf would give their place in roots_.
  return Parent(item) == kNoItem ? -1 : RowOf(item);
}

ItemId NavigatorTree::NthChild(ItemId parent, int n) const {
  const auto& children = Children(parent);
  if (n < 0 || static_cast<std::size_t>(n) >= children.size()) return kNoItem;
  return children[n];
}

void NavigatorTree::RenumberTpLabels(ItemId satellite) {
  // Only a satellite item's children are renumbered.
  if (!Exists(satellite) || nodes_[satellite].data.kind != TreeItemKind::SatelliteItem) return;
  const auto& children = nodes_[satellite].children;
  for (std::size_t k = 0; k < children.size(); ++k) {
    const std::string& label = nodes_[children[k]].data.label;
    const auto tp = TpPartStart(label);
    if (tp == 0) continue;  // no "TP", or nothing in front of it
    // Numbers follow the current sibling order from 1: a child at index 2 labelled "[ 5 ]  TP x"
    // becomes "[ 3 ]  TP x". An unchanged label sends no Changed event.
    std::string renumbered = NumberedTpLabel(static_cast<int>(k) + 1, label.substr(tp));
    if (renumbered != label) SetLabel(children[k], std::move(renumbered));
  }
}

bool NavigatorTree::SiblingLabelExists(ItemId parent, std::string_view candidate, bool strip_prefix,
                                       ItemId own) const {
  // An unknown parent has no children to clash with.
  if (!Exists(parent)) return false;
  const std::string_view wanted = ComparablePart(candidate, strip_prefix);
  for (ItemId child : nodes_[parent].children) {
    const std::string& label = nodes_[child].data.label;
    // The item's own label and empty labels never count as a clash.
    if (child == own || label.empty()) continue;
    // An empty trimmed candidate clashes with the first other child whose label is not empty, so
    // with no such child it is still free.
    if (wanted.empty() || ComparablePart(label, strip_prefix) == wanted) return true;
  }
  return false;
}

void NavigatorTree::DeleteSubtree(ItemId item, const FreeSlot& free_slot) {
  if (!Exists(item)) return;
  const ItemId parent = Parent(item);
  const int row = RowOf(item);
  Notify(NavigatorEvent::AboutToRemove, parent, row, item);
  // Checked before DeleteNode, because IsInSubtree walks parents through Exists and dead nodes
  // would cut the walk short.
  const bool selection_inside = IsInSubtree(selected_, item);
  auto& siblings = SiblingsOf(item);
  // The item leaves its parent's list before its nodes die; row was taken above so that both
  // events name the same position.
  siblings.erase(siblings.begin() + row);
  DeleteNode(item, free_slot);
  if (selection_inside) selected_ = kNoItem;
  Notify(NavigatorEvent::Removed, parent, row, item);
}

void NavigatorTree::DeleteAll(const FreeSlot& free_slot) {
  Notify(NavigatorEvent::AboutToReset, kNoItem, -1, kNoItem);
  // Every root's subtree has its slots freed before nodes_ is cleared, which lets ids start from 0
  // again.
  for (ItemId root : std::vector<ItemId>(roots_))
    DeleteNode(root, free_slot);
  nodes_.clear();
  roots_.clear();
  selected_ = kNoItem;
  Notify(NavigatorEvent::Reset, kNoItem, -1, kNoItem);
}

void NavigatorTree::RestoreNodes(std::vector<Node> nodes, std::vector<ItemId> roots) {
  Notify(NavigatorEvent::AboutToReset, kNoItem, -1, kNoItem);
  // The nodes come back as given, dead ones included, so ids match the ones the history recorded.
  nodes_ = std::move(nodes);
  roots_ = std::move(roots);
  // A selected item that is dead or absent in the restored state is dropped.
  if (!Exists(selected_)) selected_ = kNoItem;
  Notify(NavigatorEvent::Reset, kNoItem, -1, kNoItem);
}

void NavigatorTree::SwapSiblings(ItemId a, ItemId b) {
  // Only two live items under the same parent are swapped; anything else is ignored.
  if (!Exists(a) || !Exists(b) || Parent(a) != Parent(b)) return;
  const ItemId parent = Parent(a);
  Notify(NavigatorEvent::AboutToReorder, parent, -1, kNoItem);
  auto& siblings = SiblingsOf(a);
  // The keys are rewritten to the current rows first, so stale keys cannot reorder the rest. With
  // siblings [7, 3, 9], swapping 7 and 9 gives keys 2, 1, 0, and the sort yields [9, 3, 7].
  for (std::size_t i = 0; i < siblings.size(); ++i)
    nodes_[siblings[i]].data.orderKey = static_cast<std::int32_t>(i);
  std::swap(nodes_[a].data.orderKey, nodes_[b].data.orderKey);
  std::stable_sort(siblings.begin(), siblings.end(), [this](ItemId x, ItemId y) {
    return nodes_[x].data.orderKey < nodes_[y].data.orderKey;
  });
  Notify(NavigatorEvent::Reordered, parent, -1, kNoItem);
}

void NavigatorTree::MoveToPosition(ItemId item, ItemId target) {
  if (!Exists(item) || !Exists(target) || Parent(item) != Parent(target)) return;
  if (item == target) return;
  // Moves one adjacent swap at a time towards the target, so every item in between shifts by one.
  // In [a, b, c, d], moving a to c swaps a with b, then with c, giving [b, c, a, d].
  const int step = RowOf(target) < RowOf(item) ? -1 : 1;
  const auto& siblings = SiblingsOf(item);
  for (;;) {
    const int next = RowOf(item) + step;
    if (next < 0 || static_cast<std::size_t>(next) >= siblings.size()) return;
    const ItemId neighbour = siblings[next];
    // Each step emits its own reorder pair; siblings stays valid because the sort works in place.
    SwapSiblings(item, neighbour);
    if (neighbour == target) return;
  }
}

void NavigatorTree::SetLabel(ItemId item, std::string label) {
  if (!Exists(item)) return;
  nodes_[item].data.label = std::move(label);
  NotifyChanged(item);
}

void NavigatorTree::SetServices(ItemId item, NodeServiceList services) {
  if (!Exists(item)) return;
  nodes_[item].data.services = std::move(services);
  NotifyChanged(item);
}

void NavigatorTree::NotifyChanged(ItemId item) {
  if (Exists(item)) Notify(NavigatorEvent::Changed, Parent(item), RowOf(item), item);
}

void NavigatorTree::Select(ItemId item) {
  // kNoItem clears the selection; an unknown or dead item leaves it as it is.
  if (item != kNoItem && !Exists(item)) return;
  selected_ = item;
  // Parent(kNoItem) gives kNoItem, so clearing the selection reports parent and row as absent.
  Notify(NavigatorEvent::Selected, Parent(item), item == kNoItem ? -1 : RowOf(item), item);
}

std::vector<ItemId> NavigatorTree::PreOrder() const {
  std::vector<ItemId> order;
  // Uses an explicit stack instead of recursion. Roots and children are pushed in reverse so that
  // the first one is popped first.
  std::vector<ItemId> pending(roots_.rbegin(), roots_.rend());
  while (!pending.empty()) {
    const ItemId item = pending.back();
    pending.pop_back();
    order.push_back(item);
    const auto& children = nodes_[item].children;
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return order;
}

void NavigatorTree::Notify(NavigatorEvent event, ItemId parent, int row, ItemId item) const {
  if (listener_) listener_(NavigatorChange{event, parent, row, item});
}

std::vector<ItemId>& NavigatorTree::SiblingsOf(ItemId item) {
  // item must be an index into nodes_. A root's siblings are roots_ itself, so changes through
  // this reference reach the root list.
  const ItemId parent = nodes_[item].data.parent;
  return parent == kNoItem ? roots_ : nodes_[parent].children;
}

const std::vector<ItemId>& NavigatorTree::SiblingsOf(ItemId item) const {
  // Through Children, a dead parent yields the empty list.
  return Children(nodes_[item].data.parent);
}

int NavigatorTree::RowOf(ItemId item) const {
  if (!Exists(item)) return -1;
  const auto& siblings = SiblingsOf(item);
  // Linear in the number of siblings.
  const auto it = std::find(siblings.begin(), siblings.end(), item);
  return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

bool NavigatorTree::IsInSubtree(ItemId item, ItemId top) const {
  // The item itself counts as inside; the walk ends at a root or a dead node.
  for (ItemId at = item; Exists(at); at = Parent(at)) {
    if (at == top) return true;
  }
  return false;
}

// Children go before their parent; a satellite frees its record as kind 1, a TP as kind 0,
// and every listed service as a service.
void NavigatorTree::DeleteNode(ItemId item, const FreeSlot& free_slot) {
  // Each child subtree is freed before its parent.
  for (ItemId child : std::vector<ItemId>(nodes_[item].children))
    DeleteNode(child, free_slot);
  // Without a FreeSlot the nodes die but no slot is freed.
  if (free_slot) {
    const TreeItemData& data = nodes_[item].data;
    if (data.kind == TreeItemKind::SatelliteItem) free_slot(NodeKind::Satellite, data.slot);
    if (data.kind == TreeItemKind::TransponderItem) free_slot(NodeKind::Transponder, data.slot);
    const int count = ValidServiceCount(data.services);
    for (int i = 0; i < count; ++i)
      free_slot(NodeKind::Service, data.services[i]);
  }
  // An empty Node marks the id dead and drops its data and children, while the index stays taken.
  nodes_[item] = Node{};
}

}  // namespace kestravin
