// The navigator's popup menu: which commands an item offers, and what Add, Delete and the
// moves do to the tree and the database. Edit and Add run the satellite and transponder
// forms; the caller shows them.
#pragma once

#include <array>

#include "database/channel_database.hpp"

namespace kestravin {

// Menu order: "Edit ", Add ("Add Satellite…" or "Add Transponder…"), "Delete Information", "Move Up", "Move Down",
// "Move Information".
enum class NavigatorCommand { Edit, Add, Delete, MoveUp, MoveDown, MoveTo };
inline constexpr int kNavigatorMenuItems = 6;

struct NavigatorMenuState {
  bool shown = false;
  std::array<bool, kNavigatorMenuItems> enabled{};
};

NavigatorMenuState NavigatorMenu(const NavigatorTree& tree, ItemId item);

// Puts an item made by the satellite or transponder form under `parent`, last.
ItemId AddNavigatorItem(ChannelDatabase& db, ItemId parent, TreeItemData data);
// Deletes the item with every record below it; false for a transponder without a satellite.
bool DeleteNavigatorItem(ChannelDatabase& db, ItemId item);
void MoveNavigatorItemUp(ChannelDatabase& db, ItemId item);
void MoveNavigatorItemDown(ChannelDatabase& db, ItemId item);
// `number` is the 1-based position typed into "Move Information".
bool MoveNavigatorItemTo(ChannelDatabase& db, ItemId item, int number);

// A dragged satellite or TP dropped onto `onto`: the 1-based position it then takes, as typed
// into "Move Information". Only another satellite of "Satellite Information", or another TP of
// the same satellite, takes the drop; 0 for every other place.
int NavigatorDropNumber(const NavigatorTree& tree, ItemId item, ItemId onto);
// The drop as Move Information to that position; false when the place takes no drop.
bool DropNavigatorItem(ChannelDatabase& db, ItemId item, ItemId onto);

}  // namespace kestravin
