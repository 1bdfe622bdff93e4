// The window as the user left it, File > Recent Files, files dropped on the window and the
// folders of the file choosers, through the real widgets; the settings live in the test
// program's own configuration folder and are cleared before each test.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QSplitter>
#include <QUrl>

#include <filesystem>
#include <memory>

#include "app/main_window.hpp"
#include "main_window_fixture.hpp"
#include "modal_answer.hpp"
#include "ui/file_dialog.hpp"
#include "ui/navigator_view.hpp"
#include "ui/service_list_view.hpp"
#include "ui/service_pane.hpp"

namespace kestravin {
namespace {

using testing::AnswerChecks;
using testing::AnswerInOrder;
using testing::Press;

class WindowStateTest : public testing::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    StoreTemplate();
  }

  static QSplitter& Columns(MainWindow& window) {
    return *window.findChild<QSplitter*>("documentColumns");
  }
  static QSplitter& Pane(MainWindow& window) { return *window.findChild<ServicePane*>(); }
  static QLineEdit& Filter(MainWindow& window) { return *window.findChild<QLineEdit*>("filter"); }

  QStringList RecentEntries() {
    QStringList texts;
    for (QAction* entry : frame.findChild<QMenu*>("recentFiles")->actions())
      texts << entry->text();
    return texts;
  }

  void ChooseRecent(int index) {
    frame.findChild<QMenu*>("recentFiles")->actions().at(index)->trigger();
  }
};

TEST_F(WindowStateTest, TheWindowComesBackAsTheUserLeftIt) {
  frame.StartUp();
  frame.show();
  frame.resize(900, 600);
  Columns(frame).setSizes({260, 640});
  Pane(frame).setSizes({60, 500});
  Filter(frame).setText("Rai");
  OpenUser();
  frame.View().setColumnWidth(1, 180);  // "Service Name"
  SelectNode(1, -1);                    // the list is rebuilt for Hotbird
  EXPECT_EQ(frame.View().columnWidth(1), 180);
  const QList<int> columns = Columns(frame).sizes();
  const QList<int> pane = Pane(frame).sizes();
  ASSERT_TRUE(frame.close());

  MainWindow again;
  again.StartUp();
  again.show();
  EXPECT_EQ(again.size(), QSize(900, 600));
  EXPECT_EQ(Columns(again).sizes(), columns);
  EXPECT_EQ(Pane(again).sizes(), pane);
  EXPECT_EQ(Filter(again).text(), "Rai");
  EXPECT_EQ(again.View().columnWidth(1), 180);
  EXPECT_EQ(again.View().columnWidth(2), 85);  // untouched widths stay the list's own
  QStringList recent;
  for (QAction* entry : again.findChild<QMenu*>("recentFiles")->actions())
    recent << entry->text();
  EXPECT_EQ(recent, QStringList{"&1 " + image});
  AnswerChecks({"User Chunk"});
  again.OpenPath(image);
  EXPECT_EQ(again.View().Model().rowCount(), 2);  // Rai 1 and Rai Radio 1
  EXPECT_EQ(again.View().columnWidth(1), 180);
}

TEST_F(WindowStateTest, RecentFilesOpenAsOpenDoesAndForgetFilesThatAreGone) {
  frame.StartUp();
  EXPECT_TRUE(RecentEntries().isEmpty());
  EXPECT_FALSE(frame.findChild<QMenu*>("recentFiles")->isEnabled());
  const QString copy = QString::fromStdString(files.File("copy.bin"));
  ASSERT_TRUE(QFile::copy(image, copy));
  OpenUser();
  AnswerChecks({"User Chunk"});
  frame.OpenPath(copy);
  EXPECT_EQ(RecentEntries(), QStringList({"&1 " + copy, "&2 " + image}));

  // A changed database is offered for saving first, as File > Open does.
  frame.Doc().Database().view.modified = true;
  QString question;
  AnswerInOrder({Press("Discard", &question), [](QWidget* modal) {
                   for (QCheckBox* box : modal->findChildren<QCheckBox*>()) {
                     if (box->text() == "User Chunk") box->click();
                   }
                   qobject_cast<QDialog*>(modal)->accept();
                 }});
  ChooseRecent(1);
  EXPECT_EQ(question, "Save the changes to copy.bin before closing?");
  EXPECT_EQ(frame.windowTitle(), "Kestravin - flash.bin[*]");
  EXPECT_EQ(RecentEntries(), QStringList({"&1 " + image, "&2 " + copy}));

  ASSERT_TRUE(QFile::remove(copy));
  QString gone;
  testing::AnswerMessage(&gone);
  ChooseRecent(1);
  EXPECT_EQ(gone, "The file \"" + copy +
                      "\" no longer exists, so it has been taken off the recent files.");
  EXPECT_EQ(RecentEntries(), QStringList({"&1 " + image}));
  EXPECT_EQ(frame.windowTitle(), "Kestravin - flash.bin[*]");
}

// A drop as a file manager sends it: only flash images and default-database files are taken.
TEST_F(WindowStateTest, ADroppedImageOpensAndOtherFilesAreRefused) {
  frame.StartUp();
  for (const auto& [name, taken] : std::vector<std::pair<std::string, bool>>{
           {"notes.txt", false}, {"receiver.h", false}, {"FLASH.BIN", true}, {"list.df2", true}}) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(files.File(name)))});
    // Over the list or the navigator the window takes the drop, as over the window itself.
    for (QWidget* target :
         {static_cast<QWidget*>(&frame), frame.View().viewport(), frame.Navigator().viewport()}) {
      QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target, &enter);
      EXPECT_EQ(enter.isAccepted(), taken) << name << " over " << target->metaObject()->className();
    }
  }

  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(files.File("notes.txt"))),
                QUrl::fromLocalFile(image)});
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  AnswerChecks({"User Chunk"});
  QApplication::sendEvent(&frame, &drop);
  EXPECT_TRUE(drop.isAccepted());
  QApplication::processEvents();
  EXPECT_EQ(frame.windowTitle(), "Kestravin - flash.bin[*]");
  EXPECT_EQ(frame.View().Model().rowCount(), 5);
}

// Each kind of chooser starts in the folder it was last left in; another kind does not.
TEST_F(WindowStateTest, EachFileChooserStartsWhereItWasLeft) {
  std::filesystem::create_directories(files.File("lists"));
  const QString list = QString::fromStdString(files.WriteText("lists/order.csv", "a\n"));
  QStringList folders;
  const auto choose = [&folders](const QString& file) {
    testing::WhenModal([&folders, file](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      folders << dialog->directory().absolutePath();
      if (file.isEmpty()) return dialog->reject();
      dialog->selectFile(file);
      static_cast<QDialog*>(dialog)->accept();
    });
  };
  choose(list);
  EXPECT_EQ(FileDialog::GetOpenFile(&frame, "CSV File(*.csv)"), list);
  choose({});
  FileDialog::GetOpenFile(&frame, "CSV File(*.csv)");
  choose({});
  FileDialog::GetOpenFile(&frame, "Bin File(*.bin)");
  ASSERT_EQ(folders.size(), 3);
  EXPECT_EQ(folders.at(1).toStdString(), files.File("lists"));
  EXPECT_EQ(folders.at(2), QDir::homePath());
}

}  // namespace
}  // namespace kestravin
