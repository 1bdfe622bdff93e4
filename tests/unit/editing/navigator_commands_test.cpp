/*
 * Exercises the navigator tree commands on a database built from FiveTps: which context-menu
 * entries are enabled, moving transponders by number, by one step and by drag-and-drop, deleting
 * items, and appending a new transponder. Each test gets a fresh fixture. Labels reads the
 * numbered "[ n ]" labels and Used reads how full a table is. The tests check that changes set
 * view.modified and that a drop records one undo step.
 */
#include "editing/navigator_commands.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/transponder_form.hpp"
#include "support/listed_database.hpp"

namespace kestravin {
namespace {

using ::testing::ElementsAre;
using testing::Listed;
using testing::SatelliteSpec;
using testing::TransponderSpec;

// Astra with five TPs (11001..11005 MHz, one service each), Hotbird with one.
std::vector<SatelliteSpec> FiveTps() {
  std::vector<TransponderSpec> tps;
  for (int k = 1; k <= 5; ++k) {
    // Frequencies run from 11001 to 11005 with polarization 0, which the labels show as H, and a
    // symbol rate of 27500.
    tps.push_back({11000 + k, 0, 27500, {{"S" + std::to_string(k), 1, 0, 100, 101, 0, 0, 100}}});
  }
  // Hotbird's only transponder uses polarization 1, shown as V in its label, so the fixture holds
  // six transponders and six services in all.
  return {{"Astra", 192, tps},
          {"Hotbird", 130, {{10992, 1, 27500, {{"Rai 1", 1, 0, 512, 650, 0, 0, 512}}}}}};
}

struct NavigatorCommandsTest : ::testing::Test, Listed {
  NavigatorCommandsTest() : Listed(FiveTps()) {}

  std::vector<std::string> Labels(ItemId parent) const {
    std::vector<std::string> out;
    for (ItemId child : t.db.Navigator().Children(parent))
      out.push_back(t.db.Navigator().Data(child)->label);
    return out;
  }
  // Counts the used records in one kind's table, so a deletion shows up as a drop in the count.
  int Used(NodeKind kind) const { return t.db.Area().tables[KindIndex(kind)].usedCount; }
};

TEST_F(NavigatorCommandsTest, MenuIsGrayedByKindAndPosition) {
  // Edit, Add, Delete, Move Up, Move Down, Move Information.
  using S = std::array<bool, kNavigatorMenuItems>;
  const NavigatorTree& tree = t.db.Navigator();
  // All Services gets no menu at all. Below, the root allows only Add, the first satellite cannot
  // move up, the last one cannot move down, a transponder never allows Add, and a satellite's only
  // transponder can neither move nor take Move Information.
  EXPECT_FALSE(NavigatorMenu(tree, AllServices()).shown);
  const ItemId root = tree.FindRoot(TreeItemKind::SatelliteRoot);
  EXPECT_EQ(NavigatorMenu(tree, root).enabled, (S{false, true, false, false, false, false}));
  EXPECT_EQ(NavigatorMenu(tree, Satellite(0)).enabled, (S{true, true, true, false, true, true}));
  EXPECT_EQ(NavigatorMenu(tree, Satellite(1)).enabled, (S{true, true, true, true, false, true}));
  EXPECT_EQ(NavigatorMenu(tree, Tp(0, 2)).enabled, (S{true, false, true, true, true, true}));
  EXPECT_EQ(NavigatorMenu(tree, Tp(1, 0)).enabled, (S{true, false, true, false, false, false}));
}

TEST_F(NavigatorCommandsTest, MovingTheThirdTpToTheTopRenumbersTheLabels) {
  // Numbers are 1-based: the third transponder, 11003, takes place 1, the others shift down by
  // one, and every label is renumbered.
  ASSERT_TRUE(MoveNavigatorItemTo(t.db, Tp(0, 2), 1));
  EXPECT_THAT(
      Labels(Satellite(0)),
      ElementsAre("[ 1 ]  TP_11003_H_27500", "[ 2 ]  TP_11001_H_27500", "[ 3 ]  TP_11002_H_27500",
                  "[ 4 ]  TP_11004_H_27500", "[ 5 ]  TP_11005_H_27500"));
  EXPECT_TRUE(t.db.view.modified);
  // The expected order shows 11001 and 11003 exchanged again and 11004 and 11005 exchanged, each
  // single step swapping two neighbours.
  MoveNavigatorItemDown(t.db, Tp(0, 0));
  MoveNavigatorItemUp(t.db, Tp(0, 4));
  EXPECT_THAT(
      Labels(Satellite(0)),
      ElementsAre("[ 1 ]  TP_11001_H_27500", "[ 2 ]  TP_11003_H_27500", "[ 3 ]  TP_11002_H_27500",
                  "[ 4 ]  TP_11005_H_27500", "[ 5 ]  TP_11004_H_27500"));
}

TEST_F(NavigatorCommandsTest, MoveToAPositionThatIsNotThereChangesNothing) {
  // Places 0 and 6 lie outside 1..5. Each refusal prompts once and leaves both the label and the
  // modified flag as they were.
  for (int number : {0, 6})
    EXPECT_FALSE(MoveNavigatorItemTo(t.db, Tp(0, 2), number));
  EXPECT_THAT(t.prompter.Texts(), ElementsAre("Target doesn't exist!", "Target doesn't exist!"));
  EXPECT_EQ(t.db.Navigator().Data(Tp(0, 2))->label, "[ 3 ]  TP_11003_H_27500");
  EXPECT_FALSE(t.db.view.modified);
}

// A drag within the tree: only onto another item of the same list, whose place it takes.
TEST_F(NavigatorCommandsTest, ADropIsTakenOnlyAmongTheItemsSiblings) {
  // NavigatorDropNumber gives the 1-based place the dragged item would take, which is the number
  // of the item it lands on. It gives 0 when the drop is refused: onto itself, into another
  // parent's list, onto a parent, or involving the root items.
  const NavigatorTree& tree = t.db.Navigator();
  const ItemId root = tree.FindRoot(TreeItemKind::SatelliteRoot);
  const struct {
    const char* what;
    ItemId item;
    ItemId onto;
    int number;
  } cases[] = {
      {"TP up onto a sibling", Tp(0, 4), Tp(0, 1), 2},
      {"TP down onto the last sibling", Tp(0, 1), Tp(0, 4), 5},
      {"satellite onto the first", Satellite(1), Satellite(0), 1},
      {"onto itself", Tp(0, 2), Tp(0, 2), 0},
      {"TP into another satellite's TPs", Tp(0, 0), Tp(1, 0), 0},
      {"TP onto its own satellite", Tp(0, 0), Satellite(0), 0},
      {"TP onto another satellite", Tp(0, 0), Satellite(1), 0},
      {"satellite onto a TP of another", Satellite(0), Tp(1, 0), 0},
      {"satellite onto Satellite Information", Satellite(1), root, 0},
      {"satellite onto All Services", Satellite(1), AllServices(), 0},
      {"Satellite Information dragged", root, AllServices(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NavigatorDropNumber(tree, c.item, c.onto), c.number);
  }

  // A refused drop neither marks the database modified nor records an undo step.
  EXPECT_FALSE(DropNavigatorItem(t.db, Tp(0, 0), Tp(1, 0)));
  EXPECT_FALSE(t.db.view.modified);
  EXPECT_EQ(t.db.History().Steps(), 0u);
  // 11004 dropped onto the first transponder takes place 1, and the whole move is recorded as one
  // undo step named Move Transponder.
  ASSERT_TRUE(DropNavigatorItem(t.db, Tp(0, 3), Tp(0, 0)));
  EXPECT_THAT(
      Labels(Satellite(0)),
      ElementsAre("[ 1 ]  TP_11004_H_27500", "[ 2 ]  TP_11001_H_27500", "[ 3 ]  TP_11002_H_27500",
                  "[ 4 ]  TP_11003_H_27500", "[ 5 ]  TP_11005_H_27500"));
  EXPECT_EQ(t.db.History().UndoName(), "Move Transponder");
  EXPECT_EQ(t.db.History().Steps(), 1u);
}

TEST_F(NavigatorCommandsTest, DeletingAMiddleTpFreesItsServicesAndRenumbersTheRest) {
  const int services = Used(NodeKind::Service);
  ASSERT_TRUE(DeleteNavigatorItem(t.db, Tp(0, 1)));
  EXPECT_THAT(Labels(Satellite(0)),
              ElementsAre("[ 1 ]  TP_11001_H_27500", "[ 2 ]  TP_11003_H_27500",
                          "[ 3 ]  TP_11004_H_27500", "[ 4 ]  TP_11005_H_27500"));
  // Six transponders fill the table before the delete, so five remain, and the deleted
  // transponder's single service is freed too.
  EXPECT_EQ(Used(NodeKind::Transponder), 5);
  EXPECT_EQ(Used(NodeKind::Service), services - 1);
  EXPECT_EQ(ValidServiceCount(t.db.Navigator().Data(Satellite(0))->services), 4);
  EXPECT_TRUE(t.db.view.modified);
}

TEST_F(NavigatorCommandsTest, DeletingASatelliteFreesEverythingBelowIt) {
  ASSERT_TRUE(DeleteNavigatorItem(t.db, Satellite(0)));
  // Only Hotbird's satellite, transponder and service remain, so the first satellite's list now
  // shows Hotbird's transponder.
  EXPECT_EQ(Used(NodeKind::Satellite), 1);
  EXPECT_EQ(Used(NodeKind::Transponder), 1);
  EXPECT_EQ(Used(NodeKind::Service), 1);
  EXPECT_THAT(Labels(Satellite(0)), ElementsAre("[ 1 ]  TP_10992_V_27500"));
}

TEST_F(NavigatorCommandsTest, AddedTpIsAppendedWithTheNextNumber) {
  // After one delete four transponders remain, so the added one lands at sibling index 4 (0-based)
  // and is labelled [ 5 ]. An empty Accept result means the values passed.
  ASSERT_TRUE(DeleteNavigatorItem(t.db, Tp(0, 4)));
  TransponderForm form(t.db, Satellite(0), EditMode::Add);
  form.values.frequency = "12000";
  form.values.polarizationRow = 1;
  form.values.symbolRate = "30000";
  ASSERT_FALSE(form.Accept());
  ASSERT_TRUE(form.Write());
  const ItemId added = AddNavigatorItem(t.db, Satellite(0), form.Item());
  EXPECT_EQ(t.db.Navigator().SiblingIndex(added), 4);
  EXPECT_EQ(Labels(Satellite(0)).back(), "[ 5 ]  TP_12000_V_30000");
  EXPECT_FALSE(t.db.Navigator().Data(added)->Bold());
}

}  // namespace
}  // namespace kestravin
