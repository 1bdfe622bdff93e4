// Edit → Undo and Redo through the keys of the main window, after the deletes that lose most.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

#include <memory>

#include "main_window_fixture.hpp"

namespace kestravin {
namespace {

using testing::MainWindowTest;

// Each test starts with the template stored, the user database open and the window shown and
// active; the assert ends SetUp when the window never becomes active, so no key clicks are sent to
// an inactive window.
struct UndoKeysTest : MainWindowTest {
  void SetUp() override {
    MainWindowTest::SetUp();
    StoreTemplate();
    frame.StartUp();
    OpenUser();
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  }
  // Keys go to the service list, the widget the user types into, and reach the window's Undo and
  // Redo shortcuts from there.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&frame.View(), key, modifiers);
  }
  // Row n under the navigator's second top-level row ("Satellite Information"), so Satellite(0) is
  // "Astra 19.2E".
  QModelIndex Satellite(int n) {
    const QAbstractItemModel& model = frame.Navigator().Model();
    return model.index(n, 0, model.index(1, 0));
  }
  // The label of the navigator's current node, used to see which node Undo and Redo select again.
  QString Shown() { return frame.Navigator().currentIndex().data().toString(); }
  QString UndoText() { return frame.Action("undo")->text(); }
  QString RedoText() { return frame.Action("redo")->text(); }
};

TEST_F(UndoKeysTest, UndoAndRedoAMultiRowDelete) {
  EXPECT_FALSE(frame.Action("undo")->isEnabled());
  SelectNode(1, 0);  // Hotbird's transponder, two services
  const QStringList services = Column(1);
  ASSERT_EQ(services.size(), 2);
  const QStringList tree = NavigatorLabels();
  // Both rows are deleted in one step, so one Undo must bring both back.
  frame.View().selectAll();
  Key(Qt::Key_Delete);
  EXPECT_TRUE(Column(1).isEmpty());
  EXPECT_TRUE(frame.isWindowModified());
  EXPECT_EQ(UndoText(), "&Undo Delete Channel");
  EXPECT_FALSE(frame.Action("redo")->isEnabled());

  // Ctrl+Z restores the rows and the tree, selects the transponder again and leaves the window
  // unmodified with nothing more to undo.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Column(1), services);
  EXPECT_EQ(NavigatorLabels(), tree);
  EXPECT_EQ(Shown(), "[ 1 ]  TP_10992_V_27500");
  EXPECT_FALSE(frame.isWindowModified());
  EXPECT_FALSE(frame.Action("undo")->isEnabled());
  EXPECT_EQ(RedoText(), "&Redo Delete Channel");

  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_TRUE(Column(1).isEmpty());
  EXPECT_TRUE(frame.isWindowModified());
  Key(Qt::Key_Z, Qt::ControlModifier);
  // Ctrl+Shift+Z after an undo deletes the rows again, just as Ctrl+Y does.
  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(Column(1).isEmpty());
  EXPECT_EQ(frame.windowTitle(), "Kestravin - flash.bin[*]");
}

TEST_F(UndoKeysTest, UndoAndRedoASatelliteDelete) {
  const QStringList tree = NavigatorLabels();
  QStringList without = tree;
  // The expected tree loses exactly one line, which the assert checks, and Astra's groups drop to
  // zero.
  without.removeAll("  Astra 19.2E");
  ASSERT_EQ(without.size(), tree.size() - 1);
  // Astra's services were groups 1 and 3; Hotbird keeps group 8.
  for (const QString group : {"  Group 1 (", "  Group 3 ("})
    without.replaceInStrings(group + "1)", group + "0)");
  NavigatorView& navigator = frame.Navigator();
  // The menu is built for the centre of Astra's row and owned by the test.
  std::unique_ptr<QMenu> menu(
      navigator.BuildContextMenu(navigator.visualRect(Satellite(0)).center()));
  ASSERT_NE(menu, nullptr);
  for (QAction* action : menu->actions()) {
    if (action->text() == "Delete Information") action->trigger();
  }
  EXPECT_EQ(NavigatorLabels(), without);
  EXPECT_EQ(UndoText(), "&Undo Delete Satellite");

  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(NavigatorLabels(), tree);
  // Undo selects the satellite itself, not its first transponder.
  EXPECT_EQ(Shown(), "Astra 19.2E");
  EXPECT_EQ(Column(1).size(), 3);  // the satellite's services are back in the list
  EXPECT_FALSE(frame.isWindowModified());

  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(NavigatorLabels(), without);
  // With nothing left to redo, the action shows no step name.
  EXPECT_EQ(RedoText(), "&Redo");
  EXPECT_EQ(UndoText(), "&Undo Delete Satellite");
}

}  // namespace
}  // namespace kestravin
