#include "editing/list_menu.hpp"

namespace kestravin {
namespace {

enum Item { kEdit, kUp, kDown, kMoveTo, kSwitch, kInsert, kDelete };

}  // namespace

ListMenuState ContextMenuState(TreeItemKind node, int row_count, int selected_row, bool on_row) {
  ListMenuState state;
  // No menu on "Satellite Information" or "Favourites".
  if (node == TreeItemKind::SatelliteRoot || node == TreeItemKind::FavouritesRoot) return state;
  state.shown = true;
  state.enabled.fill(true);
  if (selected_row >= 0 && on_row) {
    if (row_count == 1) state.enabled[kMoveTo] = state.enabled[kSwitch] = false;
    if (selected_row == row_count - 1) state.enabled[kDown] = false;
    if (selected_row == 0) state.enabled[kUp] = false;
  } else {
    // Away from a row only a new service can be put in.
    state.enabled.fill(false);
    state.enabled[kInsert] = true;
  }
  // Services are inserted into a transponder's list only.
  if (node != TreeItemKind::TransponderItem) state.enabled[kInsert] = false;
  return state;
}

bool ListKeysActive(TreeItemKind node, int row_count) {
  return node != TreeItemKind::SatelliteRoot && node != TreeItemKind::FavouritesRoot &&
         row_count > 0;
}

}  // namespace kestravin
