// Many services at once in the editor's widgets: the service dialog over a selection, the
// "Favourites" and "Move to Transponder…" items of the row menu, and Find by a number.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "drag_and_drop.hpp"
#include "editing/bulk_service_commands.hpp"
#include "modal_answer.hpp"
#include "support/listed_database.hpp"
#include "ui/find_dialog.hpp"
#include "ui/multi_service_dialog.hpp"
#include "ui/navigator_view.hpp"
#include "ui/service_list_model.hpp"
#include "ui/service_list_view.hpp"
#include "ui/transponder_choice_dialog.hpp"

namespace kestravin {
namespace {

using testing::Listed;
using testing::SatelliteSpec;
using testing::ServiceSpec;
using testing::WhenModal;

// Astra's first TP: A1 in groups 1 and 3, A2 in group 1, A3 in none; a second TP with A4.
std::vector<SatelliteSpec> Lineup() {
  // Each service spec ends with its favourite-group bits when given: bit 0 is group 1, so 0b101
  // puts A1 in groups 1 and 3, and A3, with no value, is in none.
  return {{"Astra",
           192,
           {{11000,
             0,
             27500,
             {{"A1", 1, 1, 100, 101, 0, 0, 100, 0b101},
              {"A2", 1, 2, 200, 201, 0, 0, 200, 0b1},
              {"A3", 1, 3, 300, 301, 0, 0, 300}}},
            {12000, 1, 27500, {{"A4", 1, 4, 400, 401, 0, 0, 400}}}}}};
}

// Every test relies on this fixture order: the list shows Astra's first TP, so rows 0, 1 and 2 are
// A1, A2 and A3.
struct ManyServicesTest : ::testing::Test, Listed {
  ManyServicesTest() : Listed(Lineup()) {
    list.BuildColumns(NodeKind::Service);
    // The navigator selects the same TP that fills the list.
    t.db.Navigator().Select(Tp(0, 0));
    list.FillServiceList(Tp(0, 0));
  }
  int Number(int row, const char* field) const {
    // Reads a field of the service behind a list row straight from the database; -1 means the
    // field could not be read.
    return t.db.ReadNumberByName(NodeKind::Service, list.SlotOf(row), field).value_or(-1);
  }
};

TEST_F(ManyServicesTest, TheDialogOverASelectionWritesOnlyTheTouchedBoxes) {
  // The form covers rows 0 and 1, so A1 and A2; A3 stays outside the selection and is checked
  // later as unchanged.
  MultiServiceForm form(t.db, list, {0, 1});
  MultiServiceDialog dialog(form);
  // The names differ, the PCR PIDs differ, and group 3 holds only A1.
  EXPECT_EQ(dialog.Box(kChannelNameBox)->text(), "");
  // Both services hold the same value here, so the box shows it instead of staying blank.
  EXPECT_EQ(dialog.Box(kAudio2Box)->text(), "0");
  EXPECT_EQ(dialog.Favorite(1)->checkState(), Qt::Checked);
  EXPECT_EQ(dialog.Favorite(2)->checkState(), Qt::Unchecked);
  EXPECT_EQ(dialog.Favorite(3)->checkState(), Qt::PartiallyChecked);

  // Typing marks this box as touched; the blank name box is left alone.
  dialog.Box(kPcrPidBox)->setFocus();
  QTest::keyClicks(dialog.Box(kPcrPidBox), "555");
  dialog.Favorite(2)->setChecked(true);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The untouched blank name box did not overwrite the names.
  EXPECT_EQ(list.Cells(0).at(1), "A1");
  EXPECT_EQ(list.Cells(1).at(1), "A2");
  EXPECT_EQ(Number(0, "PCR Pid"), 555);
  EXPECT_EQ(Number(1, "PCR Pid"), 555);
  // Row 2 was not selected, so its PCR PID is unchanged.
  EXPECT_EQ(Number(2, "PCR Pid"), 300);
  // Group 2 added to both; the mixed group 3 stays as each service had it.
  EXPECT_EQ(Number(0, "Favorite Groups"), 0b111);
  // Group 2 is bit 0b010: 0b101 | 0b010 gives 0b111 for A1, and 0b1 | 0b010 gives 0b11 for A2.
  EXPECT_EQ(Number(1, "Favorite Groups"), 0b11);
  // Every write of one accepted dialog forms a single undo step.
  EXPECT_EQ(t.db.History().Steps(), 1u);
}

TEST_F(ManyServicesTest, TheRowMenuAddsToAGroupAndMovesToAnotherTp) {
  ServiceListView view(t.db, list);
  view.SetEditingAvailable(true);
  // A size is given so the rows have a visible rect to open the menu at.
  view.resize(600, 300);
  std::vector<std::pair<int, bool>> asked;
  int moves = 0;
  // The view only emits requests for these items; the lambdas record them and the database is not
  // changed.
  QObject::connect(&view, &ServiceListView::FavouritesRequested,
                   [&](int group, bool add) { asked.emplace_back(group, add); });
  QObject::connect(&view, &ServiceListView::MoveToTransponderRequested, [&] { ++moves; });
  view.show();
  // Rows 1 and 2 are A2 and A3; A2 is in group 1 and A3 is in none.
  view.SelectRows({1, 2});
  std::unique_ptr<QMenu> menu(
      view.BuildContextMenu(view.visualRect(view.model()->index(1, 1)).center()));
  ASSERT_NE(menu, nullptr);
  QMenu* favourites = menu->findChild<QMenu*>("favouritesMenu");
  ASSERT_NE(favourites, nullptr);
  // Actions are triggered in menu order, so the order recorded in asked is the menu's order.
  for (QAction* action : favourites->actions()) {
    if (action->text() == "Add to Group 4" || action->text() == "Remove from Group 1") {
      action->trigger();
    }
  }
  for (QAction* action : menu->actions()) {
    // The label ends in a Unicode ellipsis, so the text is built with fromUtf8.
    if (action->text() == QString::fromUtf8("Move to Transponder…")) action->trigger();
  }
  EXPECT_EQ(asked, (std::vector<std::pair<int, bool>>{{4, true}, {1, false}}));
  EXPECT_EQ(moves, 1);

  // The TP dialog takes a transponder only.
  TransponderChoiceDialog choice(t.db.Navigator());
  // Satellites are top-level items and their TPs are children: the satellite yields kNoItem, and
  // its second child yields Tp(0, 1).
  QTreeWidget* tree = choice.Tree();
  tree->setCurrentItem(tree->topLevelItem(0));
  EXPECT_EQ(choice.Chosen(), kNoItem);
  tree->setCurrentItem(tree->topLevelItem(0)->child(1));
  EXPECT_EQ(choice.Chosen(), Tp(0, 1));
}

// Rows of the list dragged over the navigator: a TP takes them, a satellite does not.
TEST_F(ManyServicesTest, RowsDroppedOnATpGoToIt) {
  ServiceListModel rows(list);
  NavigatorView tree(t.db.Navigator());
  tree.resize(300, 400);
  tree.show();
  // The tree is expanded so the TP rows have a rect to drop on.
  tree.expandAll();
  // Drag events are sent only once the viewport is on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
  std::vector<std::pair<std::vector<int>, ItemId>> drops;
  QObject::connect(&tree, &NavigatorView::RowsDroppedOnTransponder,
                   [&](std::vector<int> dropped, ItemId tp) { drops.emplace_back(dropped, tp); });
  const auto drag = [&](ItemId onto) {
    // Rows 0 and 2, A1 and A3, are dragged by their name cells.
    std::unique_ptr<QMimeData> dragged(rows.mimeData({rows.index(0, 1), rows.index(2, 1)}));
    const QPoint pos = tree.visualRect(tree.Model().IndexOf(onto)).center();
    const testing::DragOutcome outcome = testing::SendDrag(tree.viewport(), dragged.get(), pos);
    // A drop counts only if the drag was accepted while moving and the drop itself was accepted.
    return outcome.moved && outcome.dropped;
  };
  EXPECT_FALSE(drag(Satellite(0)));
  EXPECT_FALSE(drag(AllServices()));
  EXPECT_TRUE(drag(Tp(0, 1)));
  // Only the drop on the TP reached the signal, carrying the dragged rows and the target TP.
  EXPECT_EQ(drops, (std::vector<std::pair<std::vector<int>, ItemId>>{{{0, 2}, Tp(0, 1)}}));
}

// F2 edits the name in the list: Enter writes it through the dialog's checks, Escape leaves it.
TEST_F(ManyServicesTest, F2RenamesInPlace) {
  ServiceListView view(t.db, list);
  std::vector<std::string> refused;
  // The renamer accepts the edit when RenameService returns no refusal; otherwise it stores the
  // refusal's text and rejects the edit.
  view.Model().SetRenamer([&](int row, const QString& name) {
    const auto refusal = RenameService(t.db, list, row, name.toStdString());
    if (refusal) refused.push_back(refusal->text);
    return !refusal;
  });
  view.resize(600, 300);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  const auto rename = [&](int row, const QString& text, Qt::Key end) {
    view.SelectRows({row});
    QTest::keyClick(&view, Qt::Key_F2);
    auto* editor = view.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The old name is selected and deleted, so only the typed text remains.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, end);
    QCoreApplication::processEvents();  // the delegate commits and closes from the event loop
  };
  rename(1, "Zwei", Qt::Key_Return);
  EXPECT_EQ(list.Cells(1).at(1), "Zwei");
  // A rename is one undo step.
  EXPECT_EQ(t.db.History().Steps(), 1u);
  rename(2, "Drei", Qt::Key_Escape);
  // Escape discarded the typed name.
  EXPECT_EQ(list.Cells(2).at(1), "A3");
  rename(0, "", Qt::Key_Return);
  EXPECT_EQ(list.Cells(0).at(1), "A1");
  // The empty name was refused with this text, so A1 keeps its name.
  EXPECT_EQ(refused, std::vector<std::string>{"Empty channel name!"});
}

TEST_F(ManyServicesTest, FindLooksInTheServiceIdWhenAskedTo) {
  ServiceListView view(t.db, list);
  // The answer is queued before FindService opens the modal dialog; the zero-interval timer runs
  // it from the dialog's own event loop.
  WhenModal([](QWidget* modal) {
    modal->findChild<QLineEdit*>()->setText("3");
    // Index 1 of the lookIn box selects the Service ID column, as FindIn confirms below.
    modal->findChild<QComboBox*>("lookIn")->setCurrentIndex(1);
    static_cast<QDialog*>(modal)->accept();
  });
  view.FindService();
  // Searching for 3 in Service ID selected row 2, which is A3.
  EXPECT_EQ(view.FirstSelectedRow(), 2);
  // The chosen column stays stored in the list after the dialog closes.
  EXPECT_EQ(list.FindIn(), FindColumn::ServiceId);
}

}  // namespace
}  // namespace kestravin
