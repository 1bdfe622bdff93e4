// Which commands the service list's context menu offers, by the navigator's node and the
// selection.
#pragma once

#include <array>

#include "database/navigator_tree.hpp"

namespace kestravin {

// Menu order: "Edit Channel", "Move Up", "Move Down", "Move Channel", "Switch Channel",
// "Insert Channel", "Delete Channel".
inline constexpr int kListMenuItems = 7;

struct ListMenuState {
  bool shown = false;
  std::array<bool, kListMenuItems> enabled{};
};

// `selected_row` is the first selected row (-1 for none); `on_row` tells whether the click
// hit a row.
ListMenuState ContextMenuState(TreeItemKind node, int row_count, int selected_row, bool on_row);

// Whether the list's editing keys act: only on a list with rows, and never under "Satellite
// Information" or "Favourites". (Insert under a node that takes no services is refused by the
// command.)
bool ListKeysActive(TreeItemKind node, int row_count);

}  // namespace kestravin
