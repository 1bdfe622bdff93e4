/*
 * Decides which navigator menu commands an item offers, and carries them out on the tree. Each
 * change opens a StepScope named after the command, so it is one undo step, and sets the modified
 * flag. Moves swap or shift an item among the siblings under its parent, then renumber the
 * transponder labels when that parent is a satellite. A drag-and-drop becomes the 1-based number
 * Move Information takes, and runs through MoveNavigatorItemTo.
 */
#include "editing/navigator_commands.hpp"

#include <string>

#include "database/undo_history.hpp"

namespace kestravin {
namespace {

constexpr std::size_t Index(NavigatorCommand command) {
  return static_cast<std::size_t>(command);
}

// The transponder numbers in the labels follow the sibling order.
void Renumber(ChannelDatabase& db, ItemId parent) {
  // For any other parent, such as the satellite root, nothing is renumbered.
  const TreeItemData* data = db.Navigator().Data(parent);
  if (data != nullptr && data->kind == TreeItemKind::SatelliteItem) {
    db.Navigator().RenumberTpLabels(parent);
  }
}

// An item's list as the database holds it now, so that deleting it frees every service.
NodeServiceList ServicesUnder(ChannelDatabase& db, const TreeItemData& data) {
  // A transponder's list is cut from its satellite's, so both kinds start from the satellite's
  // list.
  NodeServiceList of_satellite = db.ServicesOfSatellite(data.satelliteId);
  if (data.kind == TreeItemKind::SatelliteItem) return of_satellite;
  return db.ServicesOfTransponder(data.tpId, of_satellite);
}

// "Satellite" or "Transponder", for the name of an undo step.
std::string KindName(const NavigatorTree& tree, ItemId item) {
  const TreeItemData* data = tree.Data(item);
  return data != nullptr && data->kind == TreeItemKind::TransponderItem ? "Transponder"
                                                                        : "Satellite";
}

}  // namespace

NavigatorMenuState NavigatorMenu(const NavigatorTree& tree, ItemId item) {
  NavigatorMenuState state;
  const TreeItemData* data = tree.Data(item);
  // An unknown item gets a hidden menu with nothing enabled.
  if (data == nullptr) return state;
  switch (data->kind) {
    case TreeItemKind::SatelliteRoot:
      state.shown = true;
      state.enabled[Index(NavigatorCommand::Add)] = true;
      return state;
    case TreeItemKind::SatelliteItem:
    case TreeItemKind::TransponderItem: {
      state.shown = true;
      // Example: the first of three transponders keeps Edit, Delete, Move Down and Move
      // Information. Add is off for a transponder, and Move Up is off at index 0. A lone child
      // loses both moves and Move Information.
      state.enabled.fill(true);
      const int n = tree.ChildCount(tree.Parent(item));
      const int i = tree.SiblingIndex(item);
      if (data->kind == TreeItemKind::TransponderItem) {
        state.enabled[Index(NavigatorCommand::Add)] = false;
      }
      if (i == 0) state.enabled[Index(NavigatorCommand::MoveUp)] = false;
      if (i == n - 1) state.enabled[Index(NavigatorCommand::MoveDown)] = false;
      if (n == 1) state.enabled[Index(NavigatorCommand::MoveTo)] = false;
      return state;
    }
    default:
      return state;
  }
}

ItemId AddNavigatorItem(ChannelDatabase& db, ItemId parent, TreeItemData data) {
  StepScope step(db,
                 data.kind == TreeItemKind::TransponderItem ? "Add Transponder" : "Add Satellite");
  db.view.modified = true;
  if (data.label.empty()) return kNoItem;
  return db.Navigator().InsertItem(parent, std::move(data));
}

bool DeleteNavigatorItem(ChannelDatabase& db, ItemId item) {
  NavigatorTree& tree = db.Navigator();
  const TreeItemData* data = tree.Data(item);
  if (data == nullptr) return false;
  StepScope step(db, "Delete " + KindName(tree, item), item);
  const TreeItemKind kind = data->kind;
  const ItemId parent = tree.Parent(item);
  if (kind == TreeItemKind::SatelliteItem || kind == TreeItemKind::TransponderItem) {
    // Must come before DeleteSubtree, so the nodes it frees through FreeNode include every service
    // now under the item.
    tree.SetServices(item, ServicesUnder(db, *data));
  }
  tree.DeleteSubtree(item, [&db](NodeKind k, int slot) { db.FreeNode(k, slot); });
  if (kind == TreeItemKind::TransponderItem) {
    // The parent is checked only after the subtree is gone and the step is open.
    if (!tree.Exists(parent)) {
      db.Messages().ShowMessage("Sat item : 0x0");
      return false;
    }
    tree.RenumberTpLabels(parent);
    // The satellite's list loses the services that went with the transponder.
    tree.SetServices(parent, db.ServicesOfSatellite(tree.Data(parent)->satelliteId));
  }
  db.view.modified = true;
  return true;
}

void MoveNavigatorItemUp(ChannelDatabase& db, ItemId item) {
  NavigatorTree& tree = db.Navigator();
  const int i = tree.SiblingIndex(item);
  // A negative index or the first place returns before a step is opened, so no empty undo step is
  // recorded.
  if (i <= 0) return;
  StepScope step(db, "Move " + KindName(tree, item) + " Up", item);
  const ItemId parent = tree.Parent(item);
  tree.SwapSiblings(item, tree.NthChild(parent, i - 1));
  Renumber(db, parent);
  db.view.modified = true;
}

void MoveNavigatorItemDown(ChannelDatabase& db, ItemId item) {
  NavigatorTree& tree = db.Navigator();
  const int i = tree.SiblingIndex(item);
  const ItemId parent = tree.Parent(item);
  // The same holds for the last place.
  if (i < 0 || i + 1 >= tree.ChildCount(parent)) return;
  StepScope step(db, "Move " + KindName(tree, item) + " Down", item);
  tree.SwapSiblings(item, tree.NthChild(parent, i + 1));
  Renumber(db, parent);
  db.view.modified = true;
}

bool MoveNavigatorItemTo(ChannelDatabase& db, ItemId item, int number) {
  NavigatorTree& tree = db.Navigator();
  const ItemId parent = tree.Parent(item);
  // Numbers below 1 never reach NthChild.
  const ItemId target = number >= 1 ? tree.NthChild(parent, number - 1) : kNoItem;
  if (target == kNoItem) {
    db.Messages().ShowMessage("Target doesn't exist!");
    return false;
  }
  StepScope step(db, "Move " + KindName(tree, item), item);
  tree.MoveToPosition(item, target);
  Renumber(db, parent);
  db.view.modified = true;
  return true;
}

int NavigatorDropNumber(const NavigatorTree& tree, ItemId item, ItemId onto) {
  const TreeItemData* dragged = tree.Data(item);
  const TreeItemData* target = tree.Data(onto);
  // Dropping an item onto itself gives 0, so a drop without a move does nothing.
  if (dragged == nullptr || target == nullptr || item == onto) return 0;
  const bool movable = dragged->kind == TreeItemKind::SatelliteItem ||
                       dragged->kind == TreeItemKind::TransponderItem;
  if (!movable || target->kind != dragged->kind || tree.Parent(onto) != tree.Parent(item)) {
    return 0;
  }
  // Example: a drop on the third sibling (index 2) gives 3, the number a user would type.
  return tree.SiblingIndex(onto) + 1;
}

bool DropNavigatorItem(ChannelDatabase& db, ItemId item, ItemId onto) {
  const int number = NavigatorDropNumber(db.Navigator(), item, onto);
  // A 0 short-circuits, so a refused drop shows no message and records no step.
  return number > 0 && MoveNavigatorItemTo(db, item, number);
}

}  // namespace kestravin
