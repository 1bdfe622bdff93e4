// The navigator as data: "All Services", "Satellite Information", the satellites under it and
// the transponders under each satellite, and "Favourites" with the receiver's eight groups. Each
// item carries a TreeItemData that ties it to a record slot and caches the services that belong to
// it. A view follows the changes through the listener.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "template/record_template.hpp"

namespace kestravin {

enum class TreeItemKind : std::int32_t {
  AllServicesRoot = 0,
  SatelliteRoot = 2,
  SatelliteItem = 3,
  TransponderItem = 4,
  FavouritesRoot = 5,
  FavouriteGroup = 6,
};

// Service slots; an entry of -1 ends the list early.
using NodeServiceList = std::vector<std::int32_t>;

// The valid entries of a list: those before the first -1.
int ValidServiceCount(const NodeServiceList& list);

using ItemId = int;
inline constexpr ItemId kNoItem = -1;

struct TreeItemData {
  TreeItemKind kind = TreeItemKind::AllServicesRoot;
  std::int32_t orderKey = 0;     // sort key among siblings, rewritten before every move
  std::int32_t satelliteId = 0;  // "sat_id" of the satellite (of its satellite, for a TP)
  std::int32_t tpId = 0;         // "Transponder" of a TP item
  std::int32_t slot = 0;         // record slot of a satellite (kind 1) or TP (kind 0)
  std::int32_t group = 0;        // 1-8 for a favourite group
  std::int32_t groupCount = 0;   // the services in that group when last counted
  NodeServiceList services;      // the item's service slots
  std::string label;
  ItemId parent = kNoItem;

  // Roots are always bold; other items when they list at least one service.
  bool Bold() const;

  bool operator==(const TreeItemData&) const = default;
};

enum class NavigatorEvent {
  AboutToReset,   // every item is about to go
  Reset,          // the tree was emptied or rebuilt wholesale
  AboutToInsert,  // `item` will become child `row` of `parent`
  Inserted,
  AboutToRemove,  // child `row` of `parent` (`item`) and its subtree will go
  Removed,
  AboutToReorder,  // the children of `parent` will be reordered
  Reordered,
  Changed,   // label, bold state or service list of `item`
  Selected,  // `item` is the new selection
};

struct NavigatorChange {
  NavigatorEvent event;
  ItemId parent = kNoItem;
  int row = -1;
  ItemId item = kNoItem;
};

class NavigatorTree {
 public:
  using Listener = std::function<void(const NavigatorChange&)>;
  // Frees a record slot of node kind 0, 1 or 2 when an item that lists it is deleted.
  using FreeSlot = std::function<void(NodeKind kind, int slot)>;

  struct Node {
    TreeItemData data;
    std::vector<ItemId> children;
    bool alive = false;

    bool operator==(const Node&) const = default;
  };

  void SetListener(Listener listener) { listener_ = std::move(listener); }

  // Inserts the item as the last child of `parent` (kNoItem: as the last root). The data's
  // parent is set to `parent`.
  ItemId InsertItem(ItemId parent, TreeItemData data);

  bool Exists(ItemId item) const;
  TreeItemData* Data(ItemId item);
  const TreeItemData* Data(ItemId item) const;
  ItemId Parent(ItemId item) const;
  // The children of `parent` in sibling order; the roots for kNoItem.
  const std::vector<ItemId>& Children(ItemId parent) const;
  bool Empty() const { return roots_.empty(); }

  ItemId FindRoot(TreeItemKind kind) const;
  int ChildCount(ItemId item) const;
  // The 0-based position among the siblings; -1 for a root or a missing item.
  int SiblingIndex(ItemId item) const;
  ItemId NthChild(ItemId parent, int n) const;

  // "[ k ]  " in front of the "TP" part of the k-th transponder label of a satellite.
  void RenumberTpLabels(ItemId satellite);
  // Whether another child of `parent` than `own` carries the label; with strip_prefix the
  // labels are compared from their first "TP" on. An empty trimmed candidate counts as taken.
  bool SiblingLabelExists(ItemId parent, std::string_view candidate, bool strip_prefix,
                          ItemId own) const;

  // Deletes the item and everything below it, children first, freeing each item's slot and
  // the service slots it lists.
  void DeleteSubtree(ItemId item, const FreeSlot& free_slot);
  void DeleteAll(const FreeSlot& free_slot);

  void SwapSiblings(ItemId a, ItemId b);
  void MoveToPosition(ItemId item, ItemId target);

  void SetLabel(ItemId item, std::string label);
  void SetServices(ItemId item, NodeServiceList services);
  // Tells the listener that an item's data changed through Data().
  void NotifyChanged(ItemId item);

  void Select(ItemId item);
  ItemId Selected() const { return selected_; }

  // Every item, each before its children, in sibling order.
  std::vector<ItemId> PreOrder() const;

  // The items by id, dead ones included, as the undo history keeps them.
  const std::vector<Node>& Nodes() const { return nodes_; }
  // Puts back items and roots as Nodes() and Children(kNoItem) gave them; the view resets and
  // the selection stays where its item is still alive.
  void RestoreNodes(std::vector<Node> nodes, std::vector<ItemId> roots);

 private:
  void Notify(NavigatorEvent event, ItemId parent, int row, ItemId item) const;
  std::vector<ItemId>& SiblingsOf(ItemId item);
  const std::vector<ItemId>& SiblingsOf(ItemId item) const;
  // The position among the siblings, roots included; -1 for a missing item.
  int RowOf(ItemId item) const;
  bool IsInSubtree(ItemId item, ItemId top) const;
  void DeleteNode(ItemId item, const FreeSlot& free_slot);

  std::vector<Node> nodes_;  // ids are never reused until DeleteAll
  std::vector<ItemId> roots_;
  ItemId selected_ = kNoItem;
  Listener listener_;
};

}  // namespace kestravin
