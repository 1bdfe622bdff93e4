// File > Open Second File…: a friend's list beside the document, read-only; its services
// dragged onto the document's list or a TP, or copied with "Copy to Document".
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <memory>

#include "drag_and_drop.hpp"
#include "main_window_fixture.hpp"
#include "ui/second_file_panel.hpp"

namespace kestravin {
namespace {

using testing::MainWindowTest;

// A drag of the rows of `from` dropped at `pos` of `onto`'s viewport; whether it was taken.
bool Drag(ServiceListView& from, const std::vector<int>& rows, QWidget* onto, QPoint pos) {
  QModelIndexList indexes;
  for (const int row : rows)
    indexes << from.Model().index(row, 1);
  std::unique_ptr<QMimeData> dragged(from.Model().mimeData(indexes));
  const testing::DragOutcome outcome = testing::SendDrag(onto, dragged.get(), pos);
  return outcome.moved && outcome.dropped;
}

class SecondFileTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    StoreTemplate();
    frame.StartUp();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    OpenUser();
    // A friend's list: "Das Erste HD" as here, two services new on Astra's first TP, one on a
    // TP and one on a satellite this list lacks.
    auto friends = testing::SmallLineup();
    auto& astra = friends[0].transponders[0].services;
    astra.erase(astra.begin() + 1);
    astra.push_back({"ZDF HD", 1, 11110, 6110, 6120, 0, 0, 6110});
    astra.push_back({"3sat HD", 1, 11150, 6510, 6520, 0, 0, 6510});
    friends[0].transponders[1] = {12603, 0, 22000, {{"Sport1", 1, 900, 901, 902, 0, 0, 901}}};
    friends[1] = {"Eutelsat 9E", 90, {{11727, 1, 27500, {{"Nine", 1, 90, 91, 92, 0, 0, 91}}}}};
    other = files.Write("friend.bin", testing::BuildUserImage(sample, friends));
    panel = frame.OpenSecondFile(other, true);
    ASSERT_NE(panel, nullptr);
  }

  QStringList SecondColumn(int column) {
    QStringList cells;
    const QAbstractItemModel& model = panel->View().Model();
    for (int r = 0; r < model.rowCount(); ++r)
      cells << model.index(r, column).data().toString();
    return cells;
  }

  std::string other;
  SecondFilePanel* panel = nullptr;
};

// Dragged onto the list, the rows land as one block at the drop row and stay selected; undo
// takes the whole copy back.
TEST_F(SecondFileTest, RowsDraggedOntoTheListLandAtTheDropRowAsOneStep) {
  EXPECT_EQ(SecondColumn(1), QStringList({"Das Erste HD", "ZDF HD", "3sat HD", "Sport1", "Nine"}));
  EXPECT_TRUE(panel->findChild<QLabel*>("secondFileTitle")->text().contains("friend.bin"));
  const QStringList before = Column(1);
  ServiceListView& list = frame.View();
  const QRect second_row = list.visualRect(list.Model().index(1, 1));
  ASSERT_TRUE(Drag(panel->View(), {1, 2, 4}, list.viewport(), second_row.topLeft() + QPoint(4, 2)));

  EXPECT_EQ(Column(1), QStringList({"Das Erste HD", "ZDF HD", "3sat HD", "Nine", "Bayern 3",
                                    "Sky Cinema", "Rai 1", "Rai Radio 1"}));
  EXPECT_EQ(list.SelectedRows(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(frame.statusBar()->currentMessage().toStdString(),
            "copied 3, already here 0; added 1 satellites, 1 transponders");
  EXPECT_TRUE(frame.isWindowModified());
  EXPECT_TRUE(NavigatorLabels().join('\n').contains("Eutelsat 9E"));

  frame.Action("undo")->trigger();
  EXPECT_EQ(Column(1), before);
  EXPECT_FALSE(NavigatorLabels().join('\n').contains("Eutelsat 9E"));
  // The second file is read-only: nothing lands on its own list.
  EXPECT_FALSE(Drag(frame.View(), {0}, panel->View().viewport(), QPoint(5, 5)));
}

// Dropped on a TP of the navigator, the copies join that TP; "Copy to Document" copies what the
// second list shows and leaves out what is already here.
TEST_F(SecondFileTest, RowsDroppedOnATpJoinItAndCopyToDocumentTakesTheRest) {
  SelectNode(0, 1);  // Astra's TP 12187 V
  NavigatorView& tree = frame.Navigator();
  const QPoint tp = tree.visualRect(tree.currentIndex()).center();
  ASSERT_TRUE(Drag(panel->View(), {3}, tree.viewport(), tp));
  EXPECT_EQ(Column(1), QStringList({"Sky Cinema", "Sport1"}));
  EXPECT_EQ(frame.View().SelectedRows(), std::vector<int>{1});

  // Sport1 now sits on another TP than its own, so it pairs with nothing here and comes again.
  panel->findChild<QPushButton*>("copyToDocument")->click();
  EXPECT_EQ(frame.statusBar()->currentMessage().toStdString(),
            "copied 4, already here 1; added 1 satellites, 2 transponders");
  EXPECT_EQ(frame.Doc().Database().Area().tables[KindIndex(NodeKind::Service)].usedCount, 10);
}

// A file that does not open is said once, by the open's own message, and opens no panel.
TEST_F(SecondFileTest, AFileThatDoesNotOpenIsSaidOnce) {
  const std::string junk = files.Write("junk.bin", std::vector<std::uint8_t>(4096, 0x5A));
  int boxes = 0;
  QTimer closer;
  closer.setInterval(0);
  QObject::connect(&closer, &QTimer::timeout, [&boxes] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    ++boxes;
    box->accept();
  });
  closer.start();
  EXPECT_EQ(frame.OpenSecondFile(junk, true), nullptr);
  closer.stop();
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(frame.SecondFile(), panel);
}

// An image offers its other database; closing the panel closes the second file.
TEST_F(SecondFileTest, TheOtherDatabaseOfTheOpenImageIsOfferedFirst) {
  QString question;
  testing::AnswerInOrder({testing::Press("Other Database", &question)});
  frame.Action("openSecondFile")->trigger();
  EXPECT_EQ(question,
            "Open the default database of this image beside the user database, or another file?");
  ASSERT_NE(frame.SecondFile(), nullptr);
  EXPECT_TRUE(frame.SecondFile()
                  ->findChild<QLabel*>("secondFileTitle")
                  ->text()
                  .contains("Default database"));
  QPointer<SecondFilePanel> shown = frame.SecondFile();
  shown->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(shown.isNull());
}

}  // namespace
}  // namespace kestravin
