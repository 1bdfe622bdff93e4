/*
 * Checks that each editing command records exactly one named undo step, and that undo and redo
 * restore the database exactly. A State snapshot reads the area bytes, tables, id maps and
 * navigator straight from the database, so two snapshots compare equal only when nothing the
 * command could touch differs. The UndoTest fixture drives the same forms and list helpers the
 * dialogs use, with a transponder's services shown. Further tests cover the modified flag against
 * the saved position, dropping redo steps, the item shown after an undo, and clearing on reset.
 */
#include "database/undo_history.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editing/navigator_commands.hpp"
#include "editing/satellite_form.hpp"
#include "editing/service_commands.hpp"
#include "editing/transponder_form.hpp"
#include "support/listed_database.hpp"

namespace kestravin {
namespace {

using ::testing::ElementsAre;
using testing::Listed;

// Everything a step may change, read straight from the database.
struct State {
  std::vector<std::uint8_t> bytes;
  std::size_t used = 0;
  std::array<SlotTable, 3> tables;
  std::array<std::vector<std::uint8_t>, 2> idMaps;
  std::vector<NavigatorTree::Node> nodes;
  std::vector<ItemId> roots;

  // The defaulted equality compares every field, so a change in one byte, the used count, a slot
  // table, an id map, a node or the root order makes two states differ.
  bool operator==(const State&) const = default;
};

// The roots are read as the children of kNoItem, so the order of top-level items is compared as
// well as the flat node list.
State StateOf(const ChannelDatabase& db) {
  return {db.Area().bytes, db.Area().used,         db.Area().tables,
          db.IdMaps(),     db.Navigator().Nodes(), db.Navigator().Children(kNoItem)};
}

// The small lineup with Astra's first transponder shown, as after a click on it.
struct UndoTest : ::testing::Test, Listed {
  // The list's columns are built before it is filled, and Show selects Tp(0, 0) and fills the
  // list, so row numbers in the commands refer to that transponder's services.
  UndoTest() {
    list.BuildColumns(NodeKind::Service);
    Show(Tp(0, 0));
  }

  void Show(ItemId node) {
    t.db.Navigator().Select(node);
    list.FillServiceList(node);
  }
  UndoHistory& History() { return t.db.History(); }
  // Edits row 0 of the list as the service dialog does.
  void RenameFirst(const std::string& name) {
    // EditTarget turns row 0 into the owner, position and mode the form needs; Accept must return
    // false and Write true before ServiceEdited updates the list from the same target.
    const auto target = EditTarget(list, 0);
    ServiceForm form(t.db, target->owner, target->position, target->mode);
    form.values.name = name;
    ASSERT_FALSE(form.Accept());
    ASSERT_TRUE(form.Write());
    ServiceEdited(list, 0, *target);
  }
  void Insert(int row) {
    // StepScope spans the form write and the list update, so both count as one step; the first
    // test checks this as Position rising by exactly one.
    StepScope step(t.db);
    const auto target = InsertTarget(t.db, list, row);
    ServiceForm form(t.db, target->owner, target->position, target->mode);
    form.values.name = "New";
    form.values.videoPid = form.values.audio1 = form.values.pcrPid = "100";
    ASSERT_FALSE(form.Accept());
    ASSERT_TRUE(form.Write());
    ServiceInserted(t.db, list, *target);
  }
  void AddSatellite() {
    StepScope step(t.db);
    const ItemId root = t.db.Navigator().FindRoot(TreeItemKind::SatelliteRoot);
    SatelliteForm form(t.db, root, EditMode::Add);
    form.values.name = "Thor 1W";
    ASSERT_FALSE(form.Accept());
    ASSERT_TRUE(form.Write());
    AddNavigatorItem(t.db, root, form.Item());
  }
  void AddTransponder() {
    StepScope step(t.db);
    TransponderForm form(t.db, Satellite(1), EditMode::Add);
    form.values.frequency = "11720";
    form.values.symbolRate = "29700";
    ASSERT_FALSE(form.Accept());
    ASSERT_TRUE(form.Write());
    AddNavigatorItem(t.db, Satellite(1), form.Item());
  }
  void EditSatellite() {
    // EditSatellite and EditTransponder write through the form alone, with no StepScope and no
    // navigator call, yet the first test still expects one named step from each.
    SatelliteForm form(t.db, Satellite(1), EditMode::Edit);
    form.values.name = "Hotbird 13.0E";
    ASSERT_FALSE(form.Accept());
    ASSERT_TRUE(form.Write());
  }
  void EditTransponder() {
    TransponderForm form(t.db, Tp(0, 1), EditMode::Edit);
    form.values.frequency = "12188";
    ASSERT_FALSE(form.Accept());
    ASSERT_TRUE(form.Write());
  }
};

TEST_F(UndoTest, EveryCommandIsOneStepThatUndoesAndRedoesExactly) {
  struct Command {
    std::string name;
    std::function<void(UndoTest&)> run;
  };
  // Every command runs on the same fixture and is undone afterwards, so each starts from the state
  // the constructor built.
  const std::vector<Command> commands = {
      {"Edit Channel", [](UndoTest& u) { u.RenameFirst("Renamed"); }},
      {"Insert Channel", [](UndoTest& u) { u.Insert(1); }},
      {"Append Channel", [](UndoTest& u) { u.Insert(-1); }},
      {"Delete Channel",
       [](UndoTest& u) {
         DeleteServices(u.t.db, u.list, {0, 1});
       }},
      {"Move Channel Down", [](UndoTest& u) { MoveServiceDown(u.t.db, u.list, 0); }},
      {"Move Channel Up", [](UndoTest& u) { MoveServiceUp(u.t.db, u.list, 1); }},
      {"Move Channel", [](UndoTest& u) { MoveServiceTo(u.t.db, u.list, 0, 2); }},
      {"Switch Channels", [](UndoTest& u) { SwitchServices(u.t.db, u.list, 1, 1); }},
      {"Edit Satellite", [](UndoTest& u) { u.EditSatellite(); }},
      {"Add Satellite", [](UndoTest& u) { u.AddSatellite(); }},
      {"Edit Transponder", [](UndoTest& u) { u.EditTransponder(); }},
      {"Add Transponder", [](UndoTest& u) { u.AddTransponder(); }},
      {"Delete Satellite", [](UndoTest& u) { DeleteNavigatorItem(u.t.db, u.Satellite(0)); }},
      {"Delete Transponder", [](UndoTest& u) { DeleteNavigatorItem(u.t.db, u.Tp(0, 0)); }},
      {"Move Satellite Down", [](UndoTest& u) { MoveNavigatorItemDown(u.t.db, u.Satellite(0)); }},
      {"Move Transponder Up", [](UndoTest& u) { MoveNavigatorItemUp(u.t.db, u.Tp(0, 1)); }},
      {"Move Satellite", [](UndoTest& u) { MoveNavigatorItemTo(u.t.db, u.Satellite(1), 1); }},
  };
  for (const Command& command : commands) {
    SCOPED_TRACE(command.name);
    const State before = StateOf(t.db);
    const std::size_t steps = History().Position();
    command.run(*this);
    const State after = StateOf(t.db);
    // Without this check, a command that changed nothing would pass the undo comparison trivially.
    ASSERT_NE(after, before);
    EXPECT_EQ(History().Position(), steps + 1);
    EXPECT_EQ(History().UndoName(), command.name);
    // Undo returns the item to show; kNoItem means there was nothing to undo.
    EXPECT_NE(History().Undo(t.db), kNoItem);
    EXPECT_EQ(StateOf(t.db), before);
    EXPECT_EQ(History().RedoName(), command.name);
    History().Redo(t.db);
    EXPECT_EQ(StateOf(t.db), after);
    // The final undo restores the starting state, and Show refills the list so that the next
    // command's row numbers still refer to Tp(0, 0).
    History().Undo(t.db);
    Show(Tp(0, 0));
  }
}

TEST_F(UndoTest, ModifiedFollowsTheHistory) {
  t.db.view.modified = false;  // as after opening
  RenameFirst("One");
  EXPECT_TRUE(t.db.view.modified);
  History().Undo(t.db);
  EXPECT_FALSE(t.db.view.modified);
  History().Redo(t.db);
  EXPECT_TRUE(t.db.view.modified);

  t.db.view.modified = false;  // saved with "One"
  RenameFirst("Two");
  EXPECT_TRUE(t.db.view.modified);
  History().Undo(t.db);
  EXPECT_FALSE(t.db.view.modified);
  History().Undo(t.db);  // back at the opened state, which is no longer on disk
  EXPECT_TRUE(t.db.view.modified);
  History().Redo(t.db);
  EXPECT_FALSE(t.db.view.modified);

  // A new step after an undo past the saved state drops it: no state is saved any more.
  History().Undo(t.db);
  RenameFirst("Three");
  // Undo lands on the opened state, which differs from the saved "One", so the flag stays set;
  // redoing "Three" leaves it set too.
  History().Undo(t.db);
  EXPECT_TRUE(t.db.view.modified);
  History().Redo(t.db);
  EXPECT_TRUE(t.db.view.modified);
}

TEST_F(UndoTest, ANewStepDropsTheRedoStepsAndNothingDoneIsNoStep) {
  RenameFirst("One");
  RenameFirst("Two");
  History().Undo(t.db);
  EXPECT_TRUE(History().CanRedo());
  MoveServiceDown(t.db, list, 0);
  EXPECT_FALSE(History().CanRedo());
  // The two steps are "One" and the move; "Two" was dropped along with the redo it had become.
  EXPECT_EQ(History().Steps(), 2u);
  // Up on the first row and an edit that changes no field leave the history as it was.
  MoveServiceUp(t.db, list, 0);
  // Column 1 holds the first row's current name, so this edit rewrites the same value and adds no
  // step.
  RenameFirst(list.Cells(0).at(1));
  EXPECT_EQ(History().Steps(), 2u);
  EXPECT_EQ(History().UndoName(), "Move Channel Down");
}

TEST_F(UndoTest, UndoShowsTheItemTheStepActedOn) {
  Show(AllServices());
  const ItemId hotbird = Satellite(1);
  DeleteNavigatorItem(t.db, hotbird);
  // Undoing the delete returns the satellite's id and restores its original label.
  EXPECT_EQ(History().Undo(t.db), hotbird);
  EXPECT_EQ(t.db.Navigator().Data(hotbird)->label, "Hotbird 13E");
  // Redone, the satellite is gone and the selection of that time is shown.
  EXPECT_EQ(History().Redo(t.db), AllServices());
  EXPECT_FALSE(t.db.Navigator().Exists(hotbird));
}

TEST_F(UndoTest, ClosingTheDatabaseClearsTheHistory) {
  RenameFirst("One");
  // ResetDatabase empties the history, so Undo has nothing to return but kNoItem.
  t.db.ResetDatabase();
  EXPECT_FALSE(History().CanUndo());
  EXPECT_EQ(History().Undo(t.db), kNoItem);
}

}  // namespace
}  // namespace kestravin
