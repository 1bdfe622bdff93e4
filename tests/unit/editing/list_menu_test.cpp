/*
 * Tests which context-menu items ContextMenuState enables for the tree node kind, row count,
 * selected row and whether the click hit a row. Enabled renders the state as one letter per
 * enabled item and '-' per disabled item.
 */
#include "editing/list_menu.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kestravin {
namespace {

// Enabled items as letters in menu order: Edit, Up, Down, Move, Switch, Insert, Delete.
std::string Enabled(const ListMenuState& state) {
  const char letters[] = "EUDMSID";
  std::string out;
  for (int i = 0; i < kListMenuItems; ++i) {
    out += state.enabled[static_cast<std::size_t>(i)] ? letters[i] : '-';
  }
  return out;
}

TEST(ListMenu, GrayingFollowsTheSelectionAndTheNode) {
  struct Case {
    TreeItemKind node;
    int rows;
    int selected;
    bool on_row;
    const char* enabled;
  };
  const auto tp = TreeItemKind::TransponderItem;
  // On a transponder, Up needs a row above, Down a row below, and Move and Switch need more than
  // one row. Off a row only Insert stays. Under All Services, Insert is off. On a satellite the
  // menu shows with nothing enabled.
  for (const Case& c : {
           Case{tp, 5, 2, true, "EUDMSID"},
           Case{tp, 5, 0, true, "E-DMSID"},
           Case{tp, 5, 4, true, "EU-MSID"},
           Case{tp, 1, 0, true, "E----ID"},
           Case{tp, 5, -1, false, "-----I-"},  // below the rows of a transponder
           Case{tp, 0, -1, false, "-----I-"},  // an empty list
           Case{tp, 5, 2, false, "-----I-"},
           Case{TreeItemKind::AllServicesRoot, 5, 2, true, "EUDMS-D"},
           Case{TreeItemKind::SatelliteItem, 5, -1, false, "-------"},
       }) {
    const ListMenuState state = ContextMenuState(c.node, c.rows, c.selected, c.on_row);
    EXPECT_TRUE(state.shown);
    EXPECT_EQ(Enabled(state), c.enabled) << c.rows << " " << c.selected;
  }
  // The satellite root shows no menu at all.
  EXPECT_FALSE(ContextMenuState(TreeItemKind::SatelliteRoot, 5, 2, true).shown);
}

}  // namespace
}  // namespace kestravin
