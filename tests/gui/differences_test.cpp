// File > Compare With…: the "Differences" panel beside the list, its lines and what a click on
// one of them selects.
#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>

#include "main_window_fixture.hpp"
#include "ui/differences_panel.hpp"

namespace kestravin {
namespace {

using testing::MainWindowTest;

QStringList Lines(QTreeWidget& tree) {
  QStringList lines;
  for (int g = 0; g < tree.topLevelItemCount(); ++g) {
    const QTreeWidgetItem* group = tree.topLevelItem(g);
    lines << group->text(0);
    for (int k = 0; k < group->childCount(); ++k)
      lines << "  " + group->child(k)->text(0);
  }
  return lines;
}

QTreeWidgetItem* LineStartingWith(QTreeWidget& tree, const QString& start) {
  for (int g = 0; g < tree.topLevelItemCount(); ++g) {
    for (int k = 0; k < tree.topLevelItem(g)->childCount(); ++k) {
      QTreeWidgetItem* line = tree.topLevelItem(g)->child(k);
      if (line->text(0).startsWith(start)) return line;
    }
  }
  return nullptr;
}

void Click(QTreeWidget& tree, QTreeWidgetItem* line) {
  ASSERT_NE(line, nullptr);
  tree.scrollToItem(line);
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(line).center());
}

TEST_F(MainWindowTest, TheDifferencesPanelListsWhatTheDocumentChangedAndShowsItOnAClick) {
  StoreTemplate();
  frame.StartUp();
  frame.show();
  OpenUser();
  // Last month's list: without "Bayern 3", "Rai 1" by another name, the Hotbird TP 1 MHz off.
  auto older = testing::SmallLineup();
  older[0].transponders[0].services.erase(older[0].transponders[0].services.begin() + 1);
  older[1].transponders[0].services[0].name = "Rai One";
  older[1].transponders[0].frq = 10993;
  const std::string other = files.Write("older.bin", testing::BuildUserImage(sample, older));

  DifferencesPanel* panel = frame.CompareWith(other, true);
  ASSERT_NE(panel, nullptr);
  QTreeWidget& tree = panel->Lines();
  EXPECT_EQ(Lines(tree), QStringList({
                             "Satellites (0)",
                             "Transponders (1)",
                             "  ~ transponder 10993 V (Hotbird 13E): Frequency 10993 -> 10992",
                             "Services (2)",
                             "  + service \"Bayern 3\" SID 10302 (11494 H, Astra 19.2E) at 2",
                             "  ~ service \"Rai One\" SID 3401 (10993 V, Hotbird 13E): Service "
                             "Name \"Rai One\" -> \"Rai 1\"",
                         }));

  // A service line selects its row of "All Services"; a TP line selects the TP.
  Click(tree, LineStartingWith(tree, "+ service"));
  EXPECT_EQ(frame.View().SelectedRows(), std::vector<int>{1});
  EXPECT_EQ(Column(1).value(1), "Bayern 3");
  Click(tree, LineStartingWith(tree, "~ transponder"));
  EXPECT_TRUE(frame.Navigator().currentIndex().data().toString().contains("TP_10992_V_27500"));

  // After an edit, F5 compares again.
  ChannelDatabase& db = frame.Doc().Database();
  const int rai = db.AllServicesByOrder()[3];
  ASSERT_TRUE(db.SetFieldIfChanged(NodeKind::Service, rai, 0, "Rai One"));
  frame.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  QTest::keyClick(&frame.View(), Qt::Key_F5);
  EXPECT_EQ(tree.topLevelItem(2)->text(0), "Services (1)");
}

}  // namespace
}  // namespace kestravin
