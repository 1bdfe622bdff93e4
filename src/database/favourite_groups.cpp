/*
 * Builds and updates the navigator's favourite-group items from one bit field of each service
 * record. EnsureFavouriteRoot creates the root and its eight group children once, in group order,
 * and FavouriteGroupItem relies on that order to find group G as child G-1. FavouriteGroupServices
 * and RecountFavouriteGroups both test bit G-1 of the same field, so a label count and a group's
 * list always agree.
 */
#include "database/favourite_groups.hpp"

#include <array>
#include <string>

namespace kestravin {
namespace {

// Negative when the service template has no such column, which every caller treats as "no
// favourite groups".
int GroupsField(const ChannelDatabase& db) {
  return FindField(db.Template(), NodeKind::Service, FieldList::Columns, "Favorite Groups");
}

std::string GroupLabel(int group, int count) {
  return "Group " + std::to_string(group) + " (" + std::to_string(count) + ")";
}

}  // namespace

void EnsureFavouriteRoot(ChannelDatabase& db) {
  NavigatorTree& tree = db.Navigator();
  // Calling it again is harmless: an existing root, or no groups field, leaves the tree as it is.
  if (GroupsField(db) < 0 || tree.FindRoot(TreeItemKind::FavouritesRoot) != kNoItem) return;
  TreeItemData root;
  root.kind = TreeItemKind::FavouritesRoot;
  root.label = kFavouritesLabel;
  const ItemId favourites = tree.InsertItem(kNoItem, std::move(root));
  // Inserted 1 to 8 in order; FavouriteGroupItem and RecountFavouriteGroups index the children by
  // this order.
  for (int group = 1; group <= kFavouriteGroupCount; ++group) {
    TreeItemData item;
    item.kind = TreeItemKind::FavouriteGroup;
    item.group = group;
    item.label = GroupLabel(group, 0);
    tree.InsertItem(favourites, std::move(item));
  }
}

int FavouriteGroupOf(const NavigatorTree& tree, ItemId item) {
  const TreeItemData* data = tree.Data(item);
  return data != nullptr && data->kind == TreeItemKind::FavouriteGroup ? data->group : 0;
}

ItemId FavouriteGroupItem(const NavigatorTree& tree, int group) {
  const ItemId root = tree.FindRoot(TreeItemKind::FavouritesRoot);
  if (root == kNoItem || group < 1 || group > kFavouriteGroupCount) return kNoItem;
  return tree.NthChild(root, group - 1);
}

NodeServiceList FavouriteGroupServices(ChannelDatabase& db, int group) {
  const int field = GroupsField(db);
  NodeServiceList out;
  if (field < 0 || group < 1 || group > kFavouriteGroupCount) return out;
  for (std::int32_t slot : db.AllServicesByOrder()) {
    if (slot < 0) continue;
    const auto groups = db.ReadNumber(NodeKind::Service, slot, field);
    // Group G is bit G-1: a field value of 5 (binary 101) puts the service in groups 1 and 3.
    if (groups && (*groups & (1 << (group - 1))) != 0) out.push_back(slot);
  }
  return out;
}

void RecountFavouriteGroups(ChannelDatabase& db) {
  NavigatorTree& tree = db.Navigator();
  const ItemId root = tree.FindRoot(TreeItemKind::FavouritesRoot);
  const int field = GroupsField(db);
  if (root == kNoItem || field < 0) return;
  std::array<int, kFavouriteGroupCount> counts{};
  const SlotTable& table = db.Area().tables[KindIndex(NodeKind::Service)];
  // Walks the whole slot table, not the navigator lists, so every used service is counted once
  // whatever list shows it.
  for (int slot = 0; slot < table.Capacity(); ++slot) {
    if (table.offsets[static_cast<std::size_t>(slot)] == kFreeSlot) continue;
    const int groups = db.ReadNumber(NodeKind::Service, slot, field).value_or(0);
    for (int k = 0; k < kFavouriteGroupCount; ++k)
      counts[static_cast<std::size_t>(k)] += (groups >> k) & 1;
  }
  for (ItemId item : tree.Children(root)) {
    TreeItemData* data = tree.Data(item);
    const int count = counts[static_cast<std::size_t>(data->group - 1)];
    // Only a changed count relabels the item, so an unchanged group is never redrawn.
    if (data->groupCount == count) continue;
    data->groupCount = count;
    tree.SetLabel(item, GroupLabel(data->group, count));
  }
}

}  // namespace kestravin
