/*
 * Drives the whole main window, mostly through the fixture: a test stores a template, starts the
 * window, opens the sample image and then triggers actions by their object names. Before each call
 * that opens a dialog, the test queues handlers with AnswerInOrder, WhenModal or AnswerChecks.
 * Each handler presses a button, picks a file or records what the dialog showed. The checks then
 * read the results back from the navigator and list models, the window title, the enabled state of
 * the save and download commands, QSettings and the bytes of the files written.
 */
#include "app/main_window.hpp"

#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "document/template_setup.hpp"
#include "editing/service_form.hpp"
#include "editing/transponder_form.hpp"
#include "image/chunk_header.hpp"
#include "main_window_fixture.hpp"
#include "modal_answer.hpp"
#include "support/bundled_template.hpp"
#include "support/byte_order.hpp"
#include "support/config_paths.hpp"
#include "support/database_fixture.hpp"
#include "support/temp_dir.hpp"
#include "template/compiled_template.hpp"
#include "ui/navigator_view.hpp"
#include "ui/service_dialog.hpp"
#include "ui/service_list_view.hpp"
#include "ui/service_type_bar.hpp"
#include "ui/transponder_dialog.hpp"

namespace kestravin {
namespace {

using testing::AnswerChecks;
using testing::AnswerMessage;
using testing::MainWindowTest;
using testing::TempDir;
using testing::WhenModal;

// The first start shows one question and nothing else; its first answer goes on with the
// template that ships with the program.
TEST_F(MainWindowTest, AFirstStartAsksOneQuestionAndUsesTheBundledTemplate) {
  QString question;
  QStringList buttons;
  // The only step records every button label on the question before pressing the bundled choice,
  // so the test can check the whole set of choices offered.
  testing::AnswerInOrder({[&](QWidget* modal) {
    for (QAbstractButton* button : qobject_cast<QMessageBox*>(modal)->buttons())
      buttons << button->text();
    // Press also stores the box's text in question, which is compared below with
    // kFirstStartQuestion.
    testing::Press("Use Bundled Template", &question)(modal);
  }});
  EXPECT_TRUE(frame.StartUp());
  EXPECT_EQ(question, kFirstStartQuestion);
  // QMessageBox orders its buttons by platform style, so only the sorted set is compared.
  buttons.sort();
  EXPECT_EQ(buttons, (QStringList{"Choose Another…", "Quit", "Use Bundled Template"}));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // no chooser, no confirmation
  // A loaded template gives the list its 13 columns; a start that ends with Quit leaves 0.
  EXPECT_EQ(frame.View().Model().columnCount(), 13);
  // Taking the bundled template also writes the compiled copy, so the next start takes the
  // stored-template path.
  EXPECT_TRUE(std::filesystem::exists(CompiledTemplateWritePath()));
}

// "Choose Another…" starts the header chooser on the bundled template.
TEST_F(MainWindowTest, ChooseAnotherOpensTheChooserOnTheBundledTemplate) {
  QString saved, folder;
  QStringList chosen;
  // The three steps answer, in order, the first-start question, the header chooser and the
  // confirmation box, whose text goes into saved.
  testing::AnswerInOrder({testing::Press("Choose Another…"),
                          [&](QWidget* modal) {
                            auto* dialog = qobject_cast<QFileDialog*>(modal);
                            // The chooser's starting folder and preselected file are recorded
                            // before it is accepted.
                            folder = dialog->directory().absolutePath();
                            chosen = dialog->selectedFiles();
                            static_cast<QDialog*>(dialog)->accept();
                          },
                          testing::Press("OK", &saved)});
  EXPECT_TRUE(frame.StartUp());
  const QString bundled = QString::fromStdString(BundledTemplatePath());
  ASSERT_FALSE(bundled.isEmpty());
  // The chooser must open in the bundled header's own folder with that file already selected.
  EXPECT_EQ(folder, QFileInfo(bundled).absolutePath());
  EXPECT_EQ(chosen, QStringList{bundled});
  EXPECT_EQ(saved, "Save template ok.");
  EXPECT_EQ(frame.View().Model().columnCount(), 13);
}

TEST_F(MainWindowTest, QuitAtTheFirstStartEndsIt) {
  testing::AnswerInOrder({testing::Press("Quit")});
  // Quit makes StartUp return false, loads no columns and stores no compiled template.
  EXPECT_FALSE(frame.StartUp());
  EXPECT_EQ(frame.View().Model().columnCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(CompiledTemplateWritePath()));
}

TEST_F(MainWindowTest, AStoredTemplateStartsStraightAway) {
  // A compiled template already in the config folder lets StartUp load it without asking anything.
  StoreTemplate();
  frame.StartUp();
  EXPECT_EQ(frame.View().Model().columnCount(), 13);
  EXPECT_EQ(frame.View().Model().headerData(1, Qt::Horizontal).toString(), "Service Name");
  EXPECT_EQ(frame.View().columnWidth(0), 44);
  EXPECT_EQ(frame.View().columnWidth(1), 114);
  // [*] is Qt's placeholder for the modified mark; with no file open the title names no file.
  EXPECT_EQ(frame.windowTitle(), "Kestravin[*]");
  // With no file open, neither saving nor downloading is offered.
  EXPECT_FALSE(frame.SaveGroupEnabled());
  EXPECT_FALSE(frame.DownloadEnabled());
}

// The first window takes about 80 % of the screen; the navigator shows a long TP label whole,
// the TP dialog its whole name, and a pressed favourite group looks unlike a raised one.
TEST_F(MainWindowTest, TheFirstWindowAndItsPanesHaveRoomForWhatTheyShow) {
  StoreTemplate();
  frame.StartUp();
  // The window is shown so that its size and the viewport widths below are real.
  frame.show();
  const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
  // A tolerance of 2 pixels allows for rounding of the 80 % size.
  EXPECT_NEAR(frame.width(), screen.width() * 0.8, 2);
  EXPECT_NEAR(frame.height(), screen.height() * 0.8, 2);
  const QString label = "[ 12 ]  TP_12551_V_22000";
  const NavigatorView& tree = frame.Navigator();
  QFont bold = tree.font();  // a TP with services is bold
  bold.setBold(true);
  // The scroll bar's width is taken off so the label still fits when one appears, and three
  // indentation widths are allowed on top of the bold text.
  EXPECT_GE(tree.viewport()->width() - tree.verticalScrollBar()->sizeHint().width(),
            QFontMetrics(bold).horizontalAdvance(label) + 3 * tree.indentation());

  OpenUser();
  ChannelDatabase& db = frame.Doc().Database();
  // The first TP of the first satellite under the satellite root.
  const ItemId tp = db.Navigator().Children(
      db.Navigator().Children(db.Navigator().FindRoot(TreeItemKind::SatelliteRoot))[0])[0];
  TransponderForm tp_form(db, tp, EditMode::Edit);
  // The long label is set so the name box must be wide enough for it.
  tp_form.values.label = "[ 12 ]  TP_12551_V_22000";
  TransponderDialog tp_dialog(tp_form);
  tp_dialog.show();
  const QLineEdit* name = tp_dialog.NameBox();
  // 8 pixels beyond the text leave room for the line edit's frame.
  EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(name->text()) + 8);

  // Service 0 of that TP, opened for editing.
  ServiceForm form(db, tp, 0, ServiceEditMode::Edit);
  ServiceDialog dialog(form);
  dialog.show();
  // One favourite group pressed and one raised, so their faces can be compared.
  dialog.Favorite(1)->setChecked(true);
  dialog.Favorite(2)->setChecked(false);
  const auto fill = [](QPushButton* button) {
    // The button is rendered off screen and one pixel is sampled at a fifth of its width, halfway
    // down, beside the digit so that the text does not colour it.
    const QImage image = button->grab().toImage();
    return QColor(image.pixel(image.width() / 5, image.height() / 2))
        .lightness();  // beside the digit
  };
  // Lightness runs from 0 to 255; the two faces must differ by more than 60.
  EXPECT_GT(std::abs(fill(dialog.Favorite(1)) - fill(dialog.Favorite(2))), 60);
}

// The list is read from the actions: a command added to a menu shows up with its keys.
TEST_F(MainWindowTest, KeyboardShortcutsListTheKeysOfTheRealCommands) {
  QMenu* help = nullptr;
  // The Help menu is found by its title, mnemonic included, among the menus under the menu bar.
  for (QMenu* menu : frame.menuBar()->findChildren<QMenu*>()) {
    if (menu->title() == "&Help") help = menu;
  }
  ASSERT_NE(help, nullptr);
  // A command added only at test time, with F12, must still be listed, so the list cannot be a
  // fixed table.
  help->addAction("&Extra Command…")->setShortcut(Qt::Key_F12);
  std::map<std::string, std::map<std::string, std::string>> groups;
  WhenModal([&groups](QWidget* modal) {
    // Each top-level item of the "shortcuts" tree is a group; each child maps the command in
    // column 0 to its keys in column 1.
    const QTreeWidget* tree = modal->findChild<QTreeWidget*>("shortcuts");
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
      const QTreeWidgetItem* group = tree->topLevelItem(g);
      auto& rows = groups[group->text(0).toStdString()];
      for (int r = 0; r < group->childCount(); ++r)
        rows[group->child(r)->text(0).toStdString()] = group->child(r)->text(1).toStdString();
    }
    // The dialog is rejected once read so that trigger returns.
    qobject_cast<QDialog*>(modal)->reject();
  });
  frame.Action("shortcuts")->trigger();
  const auto& menus = groups["Menus"];
  // Menu rows read "Menu → Command", with the & and the ellipsis taken out of both titles.
  EXPECT_EQ(menus.at("File → Open"), "Ctrl+O");
  // A command with several shortcuts lists them all, joined by ", ".
  EXPECT_EQ(menus.at("Edit → Redo"), "Ctrl+Shift+Z, Ctrl+Y");
  EXPECT_EQ(menus.at("Edit → Filter"), "Ctrl+L");
  EXPECT_EQ(menus.at("Help → Extra Command"), "F12");
  EXPECT_EQ(menus.count("File → Save As"), 0u);  // no keys, no row
  // Rows outside the menus come from the list and navigator groups, which have their own keys.
  EXPECT_EQ(groups["Service list"].at("Move Up"), "Ctrl+Up, Num+-");
  EXPECT_EQ(groups["Navigator"].at("Edit the satellite or TP"), "Return, F2");
}

// File > Load Template… at any time: a header that does not parse says why and changes
// nothing; another header closes the open file and is kept for the next start.
TEST_F(MainWindowTest, LoadTemplateTakesAnotherHeaderAtAnyTime) {
  StoreTemplate();
  frame.StartUp();
  OpenUser();
  // The sample header is copied with its Service Name column renamed to Programme, so a successful
  // load shows in the list header.
  const std::vector<std::uint8_t> text = testing::ReadBytes(KESTRAVIN_SAMPLE_TEMPLATE);
  std::string renamed(text.begin(), text.end());
  // 17 is the length of "name:Service Name"; if that text were absent, find would return npos and
  // replace would throw.
  renamed.replace(renamed.find("name:Service Name"), 17, "name:Programme");
  const std::string other = files.WriteText("other.h", renamed);
  // A struct with no template markers in it, which parsing rejects.
  const std::string broken = files.WriteText("broken.h", "typedef struct { int a; } X;");
  // Builds a step that selects header in the file dialog and accepts it.
  const auto choose = [](const std::string& header) {
    return [header](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      dialog->selectFile(QString::fromStdString(header));
      static_cast<QDialog*>(dialog)->accept();
    };
  };

  QString failed, why;
  // The failed load answers two modals: the chooser, then the error box, whose text and detail are
  // both recorded.
  testing::AnswerInOrder({choose(broken), [&](QWidget* modal) {
                            auto* box = qobject_cast<QMessageBox*>(modal);
                            failed = box->text();
                            why = box->informativeText();
                            box->accept();
                          }});
  frame.Action("loadTemplate")->trigger();
  EXPECT_EQ(failed, "ParseTemplate failed!");
  EXPECT_EQ(why, "broken.h: no structure body after the marker /*#tp_node@*/");
  // After the failure the open file and the old column names are both still in place.
  EXPECT_EQ(frame.windowTitle(), "Kestravin - flash.bin[*]");
  EXPECT_EQ(frame.View().Model().headerData(1, Qt::Horizontal).toString(), "Service Name");

  QString saved;
  // A successful load answers the chooser and then the confirmation box.
  testing::AnswerInOrder({choose(other), testing::Press("OK", &saved)});
  frame.Action("loadTemplate")->trigger();
  EXPECT_EQ(saved, "Save template ok.");
  // The new header closes the open file: the title names no file and saving is off.
  EXPECT_EQ(frame.windowTitle(), "Kestravin[*]");
  EXPECT_FALSE(frame.SaveGroupEnabled());
  EXPECT_EQ(frame.View().Model().headerData(1, Qt::Horizontal).toString(), "Programme");
  RecordTemplate kept;
  testing::RecordingPrompter quiet;
  // Loading the compiled file back from the config path must give the template now in use, which
  // is what the next start reads.
  ASSERT_TRUE(LoadCompiledTemplate(CompiledTemplateWritePath(), kept, quiet));
  EXPECT_EQ(kept, frame.Doc().Database().Template());
}

TEST_F(MainWindowTest, OpeningAnImageShowsItsTreeAndServices) {
  StoreTemplate();
  frame.StartUp();
  OpenUser();
  EXPECT_EQ(frame.windowTitle(), "Kestravin - flash.bin[*]");
  EXPECT_TRUE(frame.SaveGroupEnabled());
  EXPECT_TRUE(frame.DownloadEnabled());
  // Top-level nodes with their children indented by two spaces; each favourite group shows its
  // service count.
  EXPECT_EQ(
      NavigatorLabels(),
      QStringList({"All Services", "Satellite Information", "  Astra 19.2E", "  Hotbird 13E",
                   "Favourites", "  Group 1 (1)", "  Group 2 (0)", "  Group 3 (1)", "  Group 4 (0)",
                   "  Group 5 (0)", "  Group 6 (0)", "  Group 7 (0)", "  Group 8 (1)"}));
  EXPECT_EQ(Column(0), QStringList({"  1", "  2", "  3", "  4", "  5"}));
  EXPECT_EQ(Column(1),
            QStringList({"Das Erste HD", "Bayern 3", "Sky Cinema", "Rai 1", "Rai Radio 1"}));
  auto* count = frame.findChild<QLabel*>("serviceCountLabel");
  ASSERT_NE(count, nullptr);
  // All five services of the sample lineup are counted.
  EXPECT_EQ(count->text(), "5 services");
  auto* filter = frame.findChild<QLineEdit*>("filter");
  ASSERT_NE(filter, nullptr);
  filter->setText("rai");
  // The filter ignores case: "rai" keeps Rai 1 and Rai Radio 1, and the label shows both counts.
  EXPECT_EQ(count->text(), "5 services (2 shown)");
  filter->clear();
  const QModelIndex all = frame.Navigator().Model().index(0, 0);
  // All Services has services, so it is shown in bold.
  EXPECT_TRUE(all.data(Qt::FontRole).value<QFont>().bold());

  SelectNode(0, 0);  // Astra's first transponder
  EXPECT_EQ(Column(1), QStringList({"Das Erste HD", "Bayern 3"}));
  // Clicking the Radio button in the type bar narrows the TP's two services to its one radio
  // service.
  for (QRadioButton* button : frame.TypeBar().findChildren<QRadioButton*>()) {
    if (button->text() == "Radio") QTest::mouseClick(button, Qt::LeftButton);
  }
  EXPECT_EQ(Column(1), QStringList({"Bayern 3"}));
  EXPECT_EQ(Column(2), QStringList({"Radio"}));
}

TEST_F(MainWindowTest, ADefaultDatabaseFileEnablesSaveButNotDownload) {
  StoreTemplate();
  frame.StartUp();
  OpenUser();
  // Only a path inside the temporary folder; Save As below writes the file.
  const std::string df2 = files.File("lineup.df2");
  WhenModal([df2](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    dialog->selectFile(QString::fromStdString(df2));
    static_cast<QDialog*>(dialog)->accept();
  });
  // Save As writes the default database to lineup.df2, which is then opened on its own.
  frame.Action("saveAs")->trigger();
  frame.OpenPath(QString::fromStdString(df2));
  EXPECT_EQ(frame.windowTitle(), "Kestravin - lineup.df2[*]");
  EXPECT_TRUE(frame.SaveGroupEnabled());
  // A bare database file can be saved but has no flash image to download.
  EXPECT_FALSE(frame.DownloadEnabled());
  EXPECT_EQ(Column(1).size(), 5);
  // The files opened are remembered, newest first.
  const QStringList recent = QSettings().value("Recent File List").toStringList();
  // The recent list keeps at most four entries, newest first: the .df2 file, then the image.
  ASSERT_GE(recent.size(), 2);
  EXPECT_LE(recent.size(), 4);
  EXPECT_EQ(recent.mid(0, 2), QStringList({QString::fromStdString(df2), image}));
}

// The first service's name in each database of the image, as another editor would open it.
std::pair<std::string, std::string> FirstNames(const std::string& path) {
  testing::RecordingPrompter quiet;
  ChannelDocument doc(quiet);
  testing::LoadSampleTemplate(doc.Database().Template());
  std::pair<std::string, std::string> names;
  // false reads the default database into first and true reads the user database into second; a
  // database that fails to open, or a missing name, leaves an empty string.
  for (const bool user : {false, true}) {
    std::string& name = user ? names.second : names.first;
    if (!(user ? doc.OpenImageUserChunk(path) : doc.OpenImageDefaultChunk(path))) continue;
    name = doc.Database().ReadColumnByName(NodeKind::Service, 0, "Service Name").value_or("");
  }
  return names;
}

// The dialog starts on the database the image was opened through, which the status bar names.
TEST_F(MainWindowTest, SaveWritesTheDatabasesChosenInTheChunkDialog) {
  StoreTemplate();
  frame.StartUp();
  OpenUser();
  // The image was opened through its user database, and the status bar says so.
  EXPECT_EQ(frame.findChild<QLabel*>("databaseLabel")->text(), "User database");
  const auto before = testing::ReadBytes(image.toStdString());
  AnswerChecks({"User Chunk"});  // clears the user box: nothing chosen, nothing written
  frame.Action("save")->trigger();
  // With no database chosen, the file stays byte for byte the same.
  EXPECT_EQ(testing::ReadBytes(image.toStdString()), before);

  ChannelDatabase& db = frame.Doc().Database();
  const int name = FindField(db.Template(), NodeKind::Service, FieldList::Columns, "Service Name");
  // Renames service 0; SetFieldIfChanged returns true because the value differs.
  ASSERT_TRUE(db.SetFieldIfChanged(NodeKind::Service, 0, name, "Renamed"));
  AnswerChecks({});  // Enter
  frame.Action("save")->trigger();
  // Only the user database was written, so only the second name is "Renamed".
  EXPECT_EQ(FirstNames(image.toStdString()), std::make_pair(std::string(), std::string("Renamed")));

  AnswerChecks({"Default Chunk"});  // both boxes: the default database follows
  frame.Action("save")->trigger();
  // This time the default database carries the new name too.
  EXPECT_EQ(FirstNames(image.toStdString()).first, "Renamed");
  EXPECT_EQ(frame.windowTitle(), "Kestravin - flash.bin[*]");

  AnswerChecks({});  // opening offers the default database
  frame.OpenPath(image);
  // The chunk dialog was accepted with its defaults, so the image opens through its default
  // database.
  EXPECT_EQ(frame.findChild<QLabel*>("databaseLabel")->text(), "Default database");
}

// A flash image cut short inside its user database chunk opens its default database with a
// warning that names the chunk and where the file ends.
TEST_F(MainWindowTest, ACutOffImageOpensWithAWarning) {
  StoreTemplate();
  frame.StartUp();
  std::vector<std::uint8_t> bytes = testing::ReadBytes(image.toStdString());
  // Cutting 0x1000 bytes from the end leaves the user database chunk incomplete.
  bytes.resize(bytes.size() - 0x1000);
  const std::string cut = files.Write("cut.bin", bytes);
  QString warning;
  // The chunk dialog is accepted with its defaults, and then the warning text is recorded.
  testing::AnswerInOrder({[](QWidget* modal) { qobject_cast<QDialog*>(modal)->accept(); },
                          testing::Press("OK", &warning)});
  frame.OpenPath(QString::fromStdString(cut));
  EXPECT_TRUE(warning.startsWith("The image is incomplete: the user database chunk needs 0x"))
      << warning.toStdString();
  // The warning gives the file's real size in uppercase hex.
  EXPECT_TRUE(
      warning.endsWith(", the file ends at 0x" + QString::number(bytes.size(), 16).toUpper() + "."))
      << warning.toStdString();
  EXPECT_EQ(frame.windowTitle(), "Kestravin - cut.bin[*]");
}

TEST_F(MainWindowTest, F3FindsAgainAndWrapsAround) {
  StoreTemplate();
  frame.StartUp();
  OpenUser();
  ServiceListView& view = frame.View();
  // "rai" partially: Rai 1, then Rai Radio 1, then round to Rai 1 again.
  WhenModal([](QWidget* modal) {
    // Text "rai" with the partial-match box checked, then accepted.
    modal->findChild<QLineEdit*>()->setText("rai");
    modal->findChild<QCheckBox*>()->setChecked(true);
    qobject_cast<QDialog*>(modal)->accept();
  });
  view.FindService();
  // In list order Rai 1 is row 3 and Rai Radio 1 is row 4, so F3 goes to 4 and then wraps round to
  // 3.
  EXPECT_EQ(view.FirstSelectedRow(), 3);
  QTest::keyClick(&view, Qt::Key_F3);
  EXPECT_EQ(view.FirstSelectedRow(), 4);
  QTest::keyClick(&view, Qt::Key_F3);
  EXPECT_EQ(view.FirstSelectedRow(), 3);
}

TEST_F(MainWindowTest, FindRemembersItsTextAndSaysNotFoundInTheStatusBar) {
  StoreTemplate();
  frame.StartUp();
  OpenUser();
  ServiceListView& view = frame.View();
  WhenModal([](QWidget* modal) {
    // Text that matches no service, with the partial-match box checked.
    modal->findChild<QLineEdit*>()->setText("nowhere");
    modal->findChild<QCheckBox*>()->setChecked(true);
    qobject_cast<QDialog*>(modal)->accept();
  });
  view.FindService();
  EXPECT_EQ(frame.statusBar()->currentMessage(), "Not found");
  QString text;
  bool partial = false;
  WhenModal([&](QWidget* modal) {
    // The dialog is opened again to read what it offers before rejecting it.
    text = modal->findChild<QLineEdit*>()->text();
    partial = modal->findChild<QCheckBox*>()->isChecked();
    qobject_cast<QDialog*>(modal)->reject();
  });
  view.FindService();
  // The text and the partial setting from the last search are filled in again.
  EXPECT_EQ(text, "nowhere");
  EXPECT_TRUE(partial);
}

TEST_F(MainWindowTest, TheContextMenuIsGrayedByNodeAndRow) {
  StoreTemplate();
  frame.StartUp();
  OpenUser();
  ServiceListView& view = frame.View();
  // Lists the menu's actions, with "-" before each disabled one, no separators and no shortcut
  // text after the tab; no menu gives an empty list.
  const auto menu_state = [&view](const QPoint& at) {
    std::unique_ptr<QMenu> menu(view.BuildContextMenu(at));
    QStringList texts;
    if (menu == nullptr) return texts;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      texts << (action->isEnabled() ? "" : "-") + action->text().section('\t', 0, 0);
    }
    return texts;
  };
  const auto row_point = [&view](int row) {
    // The centre of the name cell of row, which is where the right click goes.
    return view.visualRect(view.Model().index(row, 1)).center();
  };
  SelectNode(0, 0);  // a transponder with two services
  // The first of two rows cannot move up.
  EXPECT_EQ(
      menu_state(row_point(0)),
      QStringList({"Edit Channel", "-Move Up", "Move Down", "Move Channel", "Switch Channel",
                   "Insert Channel", "Delete Channel", "Favourites", "Move to Transponder…"}));
  EXPECT_EQ(view.FirstSelectedRow(), 0);  // the right click selected the row
  // The last row cannot move down.
  EXPECT_EQ(
      menu_state(row_point(1)),
      QStringList({"Edit Channel", "Move Up", "-Move Down", "Move Channel", "Switch Channel",
                   "Insert Channel", "Delete Channel", "Favourites", "Move to Transponder…"}));
  // A point near the bottom-left of the viewport, below both rows: only Insert is left, since
  // nothing is under the click.
  const QPoint below_rows(5, view.viewport()->height() - 5);
  EXPECT_EQ(
      menu_state(below_rows),
      QStringList({"-Edit Channel", "-Move Up", "-Move Down", "-Move Channel", "-Switch Channel",
                   "Insert Channel", "-Delete Channel", "-Favourites", "-Move to Transponder…"}));
  SelectNode(0, 1);  // a transponder with one service
  // With one service there is nothing to move or switch.
  EXPECT_EQ(
      menu_state(row_point(0)),
      QStringList({"Edit Channel", "-Move Up", "-Move Down", "-Move Channel", "-Switch Channel",
                   "Insert Channel", "Delete Channel", "Favourites", "Move to Transponder…"}));
  SelectNode(0, -1);  // a satellite: services go into transponders only
  EXPECT_TRUE(menu_state(row_point(0)).contains("-Insert Channel"));
  frame.Navigator().setCurrentIndex(frame.Navigator().Model().index(0, 0));  // All Services
  EXPECT_TRUE(menu_state(row_point(0)).contains("-Insert Channel"));
  // All Services still allows deleting a service.
  EXPECT_TRUE(menu_state(row_point(0)).contains("Delete Channel"));
  frame.Navigator().setCurrentIndex(frame.Navigator().Model().index(1, 0));
  EXPECT_TRUE(menu_state(row_point(0)).isEmpty());  // "Satellite Information": no menu
}

// Two services at one offset: the database opens, and a warning says what is wrong with it.
TEST_F(MainWindowTest, ADamagedUserDatabaseOpensWithAWarning) {
  StoreTemplate();
  frame.StartUp();
  std::vector<std::uint8_t> bytes = testing::ReadBytes(image.toStdString());
  const std::string tag = "DB@TPT01";
  const auto header = static_cast<std::size_t>(
      std::find_end(bytes.begin(), bytes.end(), tag.begin(), tag.end()) - bytes.begin());
  ASSERT_LT(header, bytes.size());
  // Skips the part whose length is given by the byte at header + 9, then two more bytes; if that
  // byte were 4, offsets would be header + 16.
  const std::size_t offsets = header + 10 + bytes[header + 9] + 2;
  // The first 32-bit little-endian offset is copied into the second slot, so service slots 0 and 1
  // point at the same record.
  StoreLe32(bytes.data() + offsets + 4, LoadLe32(bytes.data() + offsets));
  StoreBe32(bytes.data() + 0x8400 + 12, kNoCrcMarker);  // the user chunk keeps no checksum
  image = QString::fromStdString(files.Write("damaged.bin", bytes));
  QString warning;
  testing::AnswerInOrder({[](QWidget* modal) {
                            // Clicking the User Chunk box toggles it before the dialog is
                            // accepted.
                            for (QCheckBox* box : modal->findChildren<QCheckBox*>()) {
                              if (box->text() == "User Chunk") box->click();
                            }
                            qobject_cast<QDialog*>(modal)->accept();
                          },
                          testing::Press("OK", &warning)});
  frame.OpenPath(image);
  EXPECT_TRUE(
      warning.startsWith("The user database is damaged: 1 record lies at the same offset "
                         "as another (the first: service slot 0 and service slot 1 at 0x"))
      << warning.toStdString();
  // The damaged database still opens for editing, so saving is offered.
  EXPECT_TRUE(frame.SaveGroupEnabled());
}

TEST_F(MainWindowTest, ClosingAModifiedDatabaseAsksToSaveOnce) {
  StoreTemplate();
  frame.StartUp();
  OpenUser();
  // The modified flag is set directly, so no edit is needed to make closing ask.
  frame.Doc().Database().view.modified = true;
  QString question;
  QStringList buttons;
  WhenModal([&](QWidget* modal) {
    for (QAbstractButton* button : qobject_cast<QMessageBox*>(modal)->buttons())
      buttons << button->text();
    // Discard closes the file without saving, after the box's text is recorded.
    testing::Press("Discard", &question)(modal);
  });
  frame.Action("close")->trigger();
  EXPECT_EQ(question, "Save the changes to flash.bin before closing?");
  buttons.sort();
  EXPECT_EQ(buttons, (QStringList{"Cancel", "Discard", "Save"}));
  EXPECT_EQ(frame.windowTitle(), "Kestravin[*]");
  EXPECT_FALSE(frame.SaveGroupEnabled());
  // After Discard both the navigator and the list are empty.
  EXPECT_EQ(frame.Navigator().Model().rowCount(), 0);
  EXPECT_EQ(frame.View().Model().rowCount(), 0);
}

TEST_F(MainWindowTest, CancelOnTheSaveQuestionKeepsTheWindowAndTheChanges) {
  StoreTemplate();
  frame.StartUp();
  OpenUser();
  frame.Doc().Database().view.modified = true;
  const auto before = testing::ReadBytes(image.toStdString());
  // Shown so that close() acts on a visible window.
  frame.show();
  QString question;
  WhenModal([&question](QWidget* modal) {
    question = qobject_cast<QMessageBox*>(modal)->text();
    QTest::keyClick(modal, Qt::Key_Escape);  // Escape and the close box mean Cancel
  });
  // close() returns false when the close is refused, and the window stays open.
  EXPECT_FALSE(frame.close());
  EXPECT_EQ(question, "Save the changes to flash.bin before closing?");
  EXPECT_TRUE(frame.isVisible());
  // The Close command's box is answered with Cancel as well.
  AnswerMessage(nullptr, "Cancel");
  frame.Action("close")->trigger();
  EXPECT_TRUE(frame.Doc().Database().view.modified);
  EXPECT_TRUE(frame.SaveGroupEnabled());
  EXPECT_GT(frame.Navigator().Model().rowCount(), 0);
  // Neither refusal wrote anything to the image.
  EXPECT_EQ(testing::ReadBytes(image.toStdString()), before);
}

TEST_F(MainWindowTest, SaveAsExportsTheDefaultDatabaseThroughTheDialog) {
  StoreTemplate();
  frame.StartUp();
  OpenUser();
  const QString out = QString::fromStdString(files.File("lineup.df2"));
  WhenModal([out](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    dialog->selectFile(out);
    static_cast<QDialog*>(dialog)->accept();
  });
  frame.Action("saveAs")->trigger();
  // The exported file exists at the path chosen in the dialog.
  EXPECT_TRUE(std::filesystem::exists(out.toStdString()));
  // Exporting does not switch the window to the new file.
  EXPECT_EQ(frame.windowTitle(), "Kestravin - flash.bin[*]");
}

// A step that picks `path` in the file dialog.
testing::DialogStep Choose(const std::string& path) {
  return [path](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    dialog->selectFile(QString::fromStdString(path));
    static_cast<QDialog*>(dialog)->accept();
  };
}

// File → Export writes the list as shown; File → Import runs the reference order and the
// satellites.xml import on the open database and shows what they did.
TEST_F(MainWindowTest, ExportAndImportWorkOnTheOpenDatabase) {
  StoreTemplate();
  frame.StartUp();
  OpenUser();
  // All Services is selected so the list and the export hold all five services.
  frame.Navigator().setCurrentIndex(frame.Navigator().Model().index(0, 0));  // All Services
  ASSERT_EQ(Column(1).size(), 5);

  const std::string csv = files.File("list.csv");
  testing::AnswerInOrder({Choose(csv)});
  frame.Action("exportCsv")->trigger();
  const std::vector<std::uint8_t> bytes = testing::ReadBytes(csv);
  const std::string text(bytes.begin(), bytes.end());
  // The first line is the header row; rows end in CRLF and start with the index as the list shows
  // it.
  EXPECT_TRUE(text.starts_with("Index,Service Name,Service Type,")) << text;
  EXPECT_NE(text.find("\r\n  4,Rai 1,TV,3401,"), std::string::npos) << text;

  QString shown;
  // rai 1 matches Rai 1 despite its case and Nobody matches nothing, so 1 of 2 names match and the
  // other 4 of the 5 services are not in the reference list.
  testing::AnswerInOrder(
      {Choose(files.WriteText("order.csv", "Service Name\r\nrai 1\r\nNobody\r\n")),
       testing::Press("OK", &shown)});
  frame.Action("importOrder")->trigger();
  EXPECT_EQ(shown, "matched 1 of 2; 4 services not in the list");
  // The matched service moves to the top of the list.
  EXPECT_EQ(Column(1).front(), "Rai 1");
  EXPECT_TRUE(frame.isWindowModified());
  // The import is one undo step, named after what it did.
  EXPECT_EQ(frame.Action("undo")->text(), "&Undo Order from Reference List");

  testing::AnswerInOrder(
      {Choose(
           files.WriteText("satellites.xml",
                           "<satellites><sat position=\"130\"><transponder frequency=\"11766000\" "
                           "symbol_rate=\"27500000\" polarization=\"3\"/></sat></satellites>")),
       testing::Press("OK", &shown)});
  // The TP counts as added because the satellite had no TP like it.
  frame.Action("importTransponders")->trigger();
  EXPECT_EQ(shown, "added 1, updated 0, unchanged 0, skipped 0");
  const QAbstractItemModel& tree = frame.Navigator().Model();
  const QModelIndex hotbird = tree.index(1, 0, tree.index(1, 0));
  ASSERT_EQ(tree.rowCount(hotbird), 2);
  // The new TP is the second child of the second satellite, Hotbird 13E; its label shows the
  // frequency and the symbol rate in thousands: 11766000 gives 11766 and 27500000 gives 27500.
  EXPECT_TRUE(tree.index(1, 0, hotbird).data().toString().endsWith("TP_11766_V_27500"));

  testing::AnswerInOrder(
      {Choose(files.WriteText("broken.xml", "<satellites>\n<sat position=\"130\">\n")),
       testing::Press("OK", &shown)});
  frame.Action("importTransponders")->trigger();
  // An XML file cut off after its second line fails with a message naming the file and that line.
  EXPECT_TRUE(shown.contains("broken.xml\", line 2: ")) << shown.toStdString();
}

}  // namespace
}  // namespace kestravin
