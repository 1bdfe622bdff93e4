// The editing dialogs and commands through the main window, as a user drives them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "drag_and_drop.hpp"
#include "editing/navigator_commands.hpp"
#include "editing/transponder_form.hpp"
#include "main_window_fixture.hpp"
#include "tab_walk.hpp"
#include "ui/check_dialog.hpp"
#include "ui/satellite_dialog.hpp"
#include "ui/service_dialog.hpp"
#include "ui/transponder_dialog.hpp"

namespace kestravin {
namespace {

using testing::AnswerInOrder;
using testing::MainWindowTest;
using testing::Press;

// Returns the first push button under the dialog whose label matches exactly, searching all
// descendants. If none matches, it records a non-fatal failure and returns null, so the test goes
// on and the missing label shows up in the report.
QPushButton* Button(QWidget* dialog, const QString& text) {
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
    if (button->text() == text) return button;
  }
  ADD_FAILURE() << "no button " << text.toStdString();
  return nullptr;
}

// Before each test body this runs, in this order: store the template, start the frame, open the
// user image. The window is not shown here. Tests that need focus, activation or real geometry
// call show() themselves.
struct EditingTest : MainWindowTest {
  void SetUp() override {
    MainWindowTest::SetUp();
    StoreTemplate();
    frame.StartUp();
    OpenUser();
  }
  // Keys go to the service list view itself rather than to whatever has focus. This way the view's
  // own key handling is exercised even when the window is hidden.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&frame.View(), key, modifiers);
  }
  // Runs the navigator's popup command with `text` on the item at the model index.
  void TreeCommand(const QModelIndex& index, const QString& text) {
    // Expands every ancestor first, because Qt gives an empty visualRect for an item under a
    // collapsed parent. The menu would then be built for a point that is not on the item.
    NavigatorView& tree = frame.Navigator();
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
      tree.expand(up);
    // The menu is owned here and freed on return. A null menu fails the test, since "All Services"
    // is the only item shown to get none.
    std::unique_ptr<QMenu> menu(tree.BuildContextMenu(tree.visualRect(index).center()));
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
      // Triggers the first action whose label matches exactly, trailing blanks included, and
      // returns. Any dialog the command opens runs inside trigger(), so its handler must be queued
      // before this call.
      if (action->text() == text) return action->trigger();
    }
    ADD_FAILURE() << "no menu item " << text.toStdString();
  }
  // The navigator's item id for a satellite row, for calls that take an ItemId instead of a model
  // index.
  ItemId TreeIndexItem(int satellite) {
    return frame.Navigator().Model().ItemOf(TreeIndex(satellite));
  }
  // Satellites sit under the model's second top-level row; row 0 is "All Services". A negative tp
  // gives the satellite itself. For example, TreeIndex(1, 0) is row 0 under row 1 under top-level
  // row 1, the first TP of the second satellite.
  QModelIndex TreeIndex(int satellite, int tp = -1) {
    const QAbstractItemModel& model = frame.Navigator().Model();
    QModelIndex index = model.index(satellite, 0, model.index(1, 0));
    return tp < 0 ? index : model.index(tp, 0, index);
  }
};

// Enter on the selected row opens the service dialog for that service. An out-of-range PID is
// refused on OK and the same dialog comes back.
TEST_F(EditingTest, EnterEditsTheSelectedServiceAndARefusalKeepsTheDialogOpen) {
  SelectNode(0, 0);
  frame.View().selectRow(0);
  QString refusal;
  bool focused = false;
  // Handlers queued with AnswerInOrder answer the next modal windows one by one. This one drives
  // the service dialog, and the nested one below answers the refusal inside it.
  AnswerInOrder({[&](QWidget* modal) {
    auto* dialog = qobject_cast<ServiceDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Program Information");
    EXPECT_EQ(dialog->Box(kChannelNameBox)->text(), "Das Erste HD");
    dialog->Box(kChannelNameBox)->setText("Das Erste");
    // Service ID "0" is also set. Only the video PID is named in the refusal, so the check reports
    // that field rather than this one.
    dialog->Box(kServiceIdBox)->setText("0");
    dialog->Box(kVideoPidBox)->setText("8191");
    // Queued before the click, because the refusal's message box runs modally inside click() and
    // needs its answer ready. Its text lands in `refusal`.
    AnswerInOrder({Press("OK", &refusal)});
    Button(dialog, "OK")->click();  // refused: the message, then the dialog again
    // After the refusal, focus is back on the offending box with its whole text selected, so
    // typing replaces the bad value.
    focused = dialog->focusWidget() == dialog->Box(kVideoPidBox) &&
              dialog->Box(kVideoPidBox)->selectedText() == "8191";
    dialog->Box(kVideoPidBox)->setText("5101");
    Button(dialog, "OK")->click();
  }});
  Key(Qt::Key_Return);
  // 8191 lies just above the allowed range [32, 8190], which the refusal states after the box's
  // label.
  EXPECT_EQ(refusal, "Video Pid: [32,  8190]");
  EXPECT_TRUE(focused);
  EXPECT_EQ(Column(1), QStringList({"Das Erste", "Bayern 3"}));
  EXPECT_TRUE(frame.Doc().Database().view.modified);
}

// Number boxes refuse letters as they are typed; a refusal that does not name its box gets
// the box's label.
TEST_F(EditingTest, NumberBoxesTakeNoLettersAndRefusalsNameTheirField) {
  // The same service dialog, used to see what a number box keeps while typing and what OK says
  // about a value that got in another way.
  SelectNode(0, 0);
  frame.View().selectRow(0);
  QString typed, refusal;
  AnswerInOrder({[&](QWidget* modal) {
    auto* dialog = qobject_cast<ServiceDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    QLineEdit* sid = dialog->Box(kServiceIdBox);
    sid->clear();
    // keyClicks sends real key events, so the box's input check sees each one. "1x2" becomes "12"
    // because only the letter is refused.
    QTest::keyClicks(sid, "1x2");
    typed = sid->text();
    // setText puts "-" in without typing it. The refusal then comes only on OK, prefixed with the
    // box's label "Service ID".
    sid->setText("-");
    AnswerInOrder({Press("OK", &refusal)});
    Button(dialog, "OK")->click();
    // Reject closes the dialog after the refusal, so nothing is written.
    dialog->reject();
  }});
  Key(Qt::Key_Return);
  EXPECT_EQ(typed, "12");
  EXPECT_EQ(refusal, "Service ID: Please enter a positive integer.");
}

// Types one character after the other, as the keyboard would.
void Type(QLineEdit* box, const QString& text) {
  // Walks code points via toUcs4, so a character outside the BMP goes in as one insert of two
  // UTF-16 units. Each insert passes the box's length rule the way typing would.
  for (const char32_t c : text.toUcs4())
    box->insert(QString::fromUcs4(&c, 1));
}

// A name box takes 17 characters, counted as characters (not bytes, not UTF-16 units), and
// refuses each one past them as it is typed; a longer name put in by the program stays whole
// and can still be shortened.
void CheckNameBox(QLineEdit* box) {
  // One code point stored as a surrogate pair. A limit counted in UTF-16 units would see it as
  // two.
  const QString wide = QString::fromUcs4(U"\U0001F4E1");  // two UTF-16 units
  const struct {
    const char* what;
    QString start;
    QString typed;
    QString shown;
  } cases[] = {
      {"letters", "", "ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJKLMNOPQ"},
      {"two-byte letters", "", "ÄÖÜäöüßÉÈÊËÀÁÂÃÅÇÑ", "ÄÖÜäöüßÉÈÊËÀÁÂÃÅÇ"},
      {"a wide character counts once", "0123456789abcdef", wide + wide, "0123456789abcdef" + wide},
  };
  // Each case sets a start text, puts the cursor at the end and types. In the wide case, 16
  // characters plus one wide one make 17 characters but 18 UTF-16 units. Only the second wide
  // character is refused. The 18 two-byte letters make 36 UTF-8 bytes and keep 17.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    box->setText(c.start);
    // end(false) moves the cursor without selecting. Typed text is therefore appended instead of
    // replacing a selection.
    box->end(false);
    Type(box, c.typed);
    EXPECT_EQ(box->text(), c.shown);
  }
  box->clear();
  // 25 real key presses; only the first 17 characters stay.
  QTest::keyClicks(box, "Sky Sport Bundesliga 7 HD");
  EXPECT_EQ(box->text(), "Sky Sport Bundesl");

  // Text set by the program is kept whole even at 18 characters. The limit applies to what is
  // typed, not to setText.
  box->setText("Sky Sport Bundesli");  // 18 characters from a wider template
  EXPECT_EQ(box->text(), "Sky Sport Bundesli");
  box->end(false);
  // Shortening an over-long name is still accepted: one Backspace brings 18 characters down to 17.
  QTest::keyClick(box, Qt::Key_Backspace);
  EXPECT_EQ(box->text(), "Sky Sport Bundesl");
}

// Runs the same name-box check on the service dialog and on the satellite dialog. Both are
// cancelled, so the database must stay unmodified.
TEST_F(EditingTest, NameBoxesStopAt17Characters) {
  SelectNode(0, 0);
  frame.View().selectRow(0);
  bool checked = false;
  AnswerInOrder({[&](QWidget* modal) {
    auto* dialog = qobject_cast<ServiceDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    CheckNameBox(dialog->Box(kChannelNameBox));
    checked = true;
    Button(dialog, "Cancel")->click();
  }});
  Key(Qt::Key_Return);
  EXPECT_TRUE(checked);

  checked = false;
  AnswerInOrder({[&](QWidget* modal) {
    auto* dialog = qobject_cast<SatelliteDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    CheckNameBox(dialog->Box(kSatelliteNameBox));
    checked = true;
    Button(dialog, "Cancel")->click();
  }});
  // Model row 1 is the satellites' parent item. Its menu offers "Add Satellite…", which opens the
  // satellite dialog checked above.
  TreeCommand(frame.Navigator().Model().index(1, 0), "Add Satellite…");
  EXPECT_TRUE(checked);
  EXPECT_FALSE(frame.Doc().Database().view.modified);
}

// Insert opens the service dialog with new-service defaults. Reset puts them back over typed text,
// and Cancel leaves list and modified flag as they were.
TEST_F(EditingTest, InsertOpensTheDefaultsResetRestoresThemAndCancelWritesNothing) {
  SelectNode(0, 0);
  frame.View().selectRow(1);
  AnswerInOrder({[&](QWidget* modal) {
    auto* dialog = qobject_cast<ServiceDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Box(kChannelNameBox)->text(), "New Channel");
    dialog->Box(kChannelNameBox)->setText("Typed");
    Button(dialog, "Reset")->click();
    EXPECT_EQ(dialog->Box(kChannelNameBox)->text(), "New Channel");
    Button(dialog, "Cancel")->click();
  }});
  Key(Qt::Key_Insert);
  EXPECT_EQ(Column(1), QStringList({"Das Erste HD", "Bayern 3"}));
  EXPECT_FALSE(frame.Doc().Database().view.modified);

  AnswerInOrder({[&](QWidget* modal) {
    auto* dialog = qobject_cast<ServiceDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->Box(kChannelNameBox)->setText("Phoenix");
    dialog->TypeList()->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated(); Qt emits it only for user choices. It is
    // emitted here so the dialog reacts as it would to a pick of Radio.
    emit dialog->TypeList()->activated(1);  // Radio: no video, its box disabled
    // For Radio the video PID box holds 8191 and is disabled, so the type's own value cannot be
    // overtyped.
    EXPECT_EQ(dialog->Box(kVideoPidBox)->text(), "8191");
    EXPECT_FALSE(dialog->Box(kVideoPidBox)->isEnabled());
    dialog->Box(kAudio1Box)->setText("600");
    dialog->Box(kPcrPidBox)->setText("600");
    dialog->Favorite(8)->click();
    Button(dialog, "OK")->click();
  }});
  // The new service goes in at the selected row 1, so "Bayern 3" moves down one row.
  Key(Qt::Key_Insert);
  EXPECT_EQ(Column(1), QStringList({"Das Erste HD", "Phoenix", "Bayern 3"}));
  EXPECT_EQ(Column(2)[1], "Radio");
  EXPECT_TRUE(frame.Doc().Database().view.modified);
}

TEST_F(EditingTest, KeysMoveAndDeleteServicesAndCtrlWSwitchesThem) {
  SelectNode(-1, -1);
  // Model row 0 is "All Services", which lists the five services of the sample.
  frame.Navigator().setCurrentIndex(frame.Navigator().Model().index(0, 0));  // All Services
  const QStringList before = Column(1);
  ASSERT_EQ(before.size(), 5);
  frame.View().selectRow(0);
  // Keypad plus moves the selected row down one place, and the selection follows it to row 1.
  // Keypad minus then moves it back up.
  Key(Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(Column(1), QStringList({before[1], before[0], before[2], before[3], before[4]}));
  EXPECT_EQ(frame.View().FirstSelectedRow(), 1);
  Key(Qt::Key_Minus, Qt::KeypadModifier);
  EXPECT_EQ(Column(1), before);

  // The switch dialog takes a 1-based row. "4" swaps the selected row 0 with row 3, and the
  // selection follows to row 3.
  testing::WhenModal([](QWidget* modal) {
    auto* dialog = qobject_cast<QDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Switch Service Information");
    dialog->findChild<QLineEdit*>()->setText("4");
    dialog->accept();
  });
  frame.Action("switch")->trigger();
  EXPECT_EQ(Column(1), QStringList({before[3], before[1], before[2], before[0], before[4]}));
  EXPECT_EQ(frame.View().FirstSelectedRow(), 3);

  frame.View().selectRow(1);
  // After a delete the selection stays on the same row number, now holding the row that followed.
  // When the last row goes, it moves up to the new last row.
  Key(Qt::Key_Delete);
  EXPECT_EQ(Column(1), QStringList({before[3], before[2], before[0], before[4]}));
  EXPECT_EQ(frame.View().SelectedRows(), (std::vector<int>{1}));  // the row that took its place
  frame.View().selectRow(3);
  Key(Qt::Key_Delete);
  EXPECT_EQ(frame.View().SelectedRows(), (std::vector<int>{2}));  // the last row was deleted
}

// Insert where no service can go says why in the status bar, and opens no dialog.
TEST_F(EditingTest, InsertOutsideATransponderSaysWhereServicesGo) {
  // Once on "All Services" and once on a satellite. Neither is a transponder, so Insert must open
  // nothing in either place.
  for (const auto& [satellite, label] :
       std::vector<std::pair<int, const char*>>{{-1, "All Services"}, {0, "a satellite"}}) {
    if (satellite < 0) {
      frame.Navigator().setCurrentIndex(frame.Navigator().Model().index(0, 0));
    } else {
      SelectNode(satellite, -1);
    }
    // Cleared first so the expected text can only come from this key press.
    frame.statusBar()->clearMessage();
    frame.View().selectRow(0);
    Key(Qt::Key_Insert);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << label;
    EXPECT_EQ(frame.statusBar()->currentMessage(),
              "Select a transponder to insert a service there.")
        << label;
  }
}

// The rows of "All Services" with a click on each of `rows`, Ctrl held after the first.
struct ManyRowsTest : EditingTest {
  // Every test here starts on "All Services" with its five names kept in `before`, so expected
  // orders can be written as indices into it.
  void SetUp() override {
    EditingTest::SetUp();
    frame.Navigator().setCurrentIndex(frame.Navigator().Model().index(0, 0));  // All Services
    before = Column(1);
    ASSERT_EQ(before.size(), 5);
  }
  // Clicks the centre of the row's column-1 cell with the given modifiers, as a mouse would.
  void Click(int row, Qt::KeyboardModifiers modifiers) {
    ServiceListView& view = frame.View();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers,
                      view.visualRect(view.model()->index(row, 1)).center());
  }
  void ClickRows(const std::vector<int>& rows) {
    // The first click is plain so that it replaces any selection. Later clicks hold Ctrl to add
    // rows.
    for (std::size_t k = 0; k < rows.size(); ++k)
      Click(rows[k], k == 0 ? Qt::NoModifier : Qt::ControlModifier);
  }
  // What a drag of the selected rows does at `pos`: it enters the list, then drops there.
  bool DragSelectedTo(QPointF pos) {
    // Builds the drag's mime data from the model for the selected indexes and owns it here. Unlike
    // SendDrag it sends no move event. If the enter is refused, it returns false without sending a
    // drop.
    ServiceListView& view = frame.View();
    std::unique_ptr<QMimeData> dragged(
        view.model()->mimeData(view.selectionModel()->selectedIndexes()));
    QDragEnterEvent enter(pos.toPoint(), Qt::MoveAction, dragged.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(pos, Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &drop);
    return drop.isAccepted();
  }
  // Maps indices into `before` to names. For example, Names({1, 0}) gives the second name, then
  // the first.
  QStringList Names(const std::vector<int>& order) {
    QStringList out;
    for (int k : order)
      out << before[k];
    return out;
  }
  QStringList before;
};

// Rows 0, 1 and 3 are dropped in the lower part of row 4, one pixel above its bottom edge. They
// land after it as a block in their old order, giving 2, 4, 0, 1, 3, and stay selected as rows 2
// to 4.
TEST_F(ManyRowsTest, ThreeRowsDraggedBelowTheLastRowEndThereAsABlock) {
  ServiceListView& view = frame.View();
  ClickRows({0, 1});
  Click(3, Qt::ControlModifier);
  ASSERT_EQ(view.SelectedRows(), (std::vector<int>{0, 1, 3}));
  const QRect last = view.visualRect(view.model()->index(4, 1));
  EXPECT_TRUE(DragSelectedTo(QPointF(last.center().x(), last.bottom() - 1)));
  EXPECT_EQ(Column(1), Names({2, 4, 0, 1, 3}));
  EXPECT_EQ(view.SelectedRows(), (std::vector<int>{2, 3, 4}));
  // The whole block move is one undo step.
  EXPECT_EQ(frame.Action("undo")->text(), "&Undo Move Channels");
  // Dropped where they already are, the rows stay and no step is recorded.
  DragSelectedTo(view.visualRect(view.model()->index(2, 1)).center());
  EXPECT_EQ(Column(1), Names({2, 4, 0, 1, 3}));
  EXPECT_EQ(frame.Doc().Database().History().Steps(), 1u);
}

TEST_F(ManyRowsTest, SelectedRowsMoveTogetherAndAreDeletedTogether) {
  ServiceListView& view = frame.View();
  // Rows 0 and 2 are selected. Ctrl+Down moves each down one place: 1, 0, 3, 2, 4, with the
  // selection on 1 and 3. Keypad plus does the same and gives 1, 3, 0, 4, 2.
  ClickRows({0, 2});
  Key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Column(1), Names({1, 0, 3, 2, 4}));
  EXPECT_EQ(view.SelectedRows(), (std::vector<int>{1, 3}));
  Key(Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(Column(1), Names({1, 3, 0, 4, 2}));
  Key(Qt::Key_Up, Qt::ControlModifier);
  Key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(Column(1), Names({0, 1, 2, 3, 4}));
  EXPECT_EQ(view.SelectedRows(), (std::vector<int>{0, 2}));
  // The selection includes row 0, so the whole move is skipped rather than moving only the other
  // row.
  Key(Qt::Key_Up, Qt::ControlModifier);  // the first row is among them: nothing moves
  EXPECT_EQ(Column(1), Names({0, 1, 2, 3, 4}));

  // The index dialog is answered with "3". The two selected rows are put together at 1-based row
  // 3: 1, 3, 0, 2, 4, selected as rows 2 and 3.
  testing::WhenModal([](QWidget* modal) {
    qobject_cast<QDialog*>(modal)->findChild<QLineEdit*>()->setText("3");
    qobject_cast<QDialog*>(modal)->accept();
  });
  std::unique_ptr<QMenu> menu(
      view.BuildContextMenu(view.visualRect(view.model()->index(0, 1)).center()));
  ASSERT_NE(menu, nullptr);
  for (QAction* action : menu->actions()) {
    if (action->text() == "Move Channel") action->trigger();
  }
  EXPECT_EQ(Column(1), Names({1, 3, 0, 2, 4}));
  EXPECT_EQ(view.SelectedRows(), (std::vector<int>{2, 3}));

  // Both selected rows go. The selection lands on row 2, which now holds the row that followed
  // them.
  Key(Qt::Key_Delete);
  EXPECT_EQ(Column(1), Names({1, 3, 4}));
  EXPECT_EQ(view.SelectedRows(), (std::vector<int>{2}));
}

TEST_F(ManyRowsTest, TheFilterBoxShowsMatchingNamesAndMovesActOnThem) {
  // The filter action shows the box named "filter" (Ctrl+L). "rA" matches both Rai names
  // regardless of case.
  frame.Action("filter")->trigger();
  auto* filter = frame.findChild<QLineEdit*>("filter");
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->placeholderText(), "Filter");
  EXPECT_EQ(frame.Action("filter")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
  QTest::keyClicks(filter, "rA");
  EXPECT_EQ(Column(1), QStringList({"Rai 1", "Rai Radio 1"}));
  ClickRows({0});
  // A move in the filtered list swaps the two shown rows. Once Escape clears the filter, the swap
  // shows in the full order as rows 3 and 4 traded.
  Key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Column(1), QStringList({"Rai Radio 1", "Rai 1"}));
  QTest::keyClick(filter, Qt::Key_Escape);
  EXPECT_EQ(filter->text(), "");
  EXPECT_EQ(Column(1), Names({0, 1, 2, 4, 3}));
}

// The menu's keys reach their command from the navigator, the list and the filter alike, also
// after a navigator command ran a dialog of its own.
TEST_F(ManyRowsTest, MenuKeysWorkWhateverPaneHasTheFocus) {
  // The window must be shown and active for Ctrl+S to reach the frame's shortcut at all.
  frame.show();
  QApplication::setActiveWindow(&frame);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  // Answers the move dialog of the navigator command below with "1", which moves the second
  // satellite to the top.
  testing::WhenModal([](QWidget* modal) {
    qobject_cast<QDialog*>(modal)->findChild<QLineEdit*>()->setText("1");
    qobject_cast<QDialog*>(modal)->accept();
  });
  // The command signal is emitted directly, without the menu. This makes a dialog run from the
  // navigator before the keys are tried.
  frame.Navigator().CommandRequested(NavigatorCommand::MoveTo, TreeIndexItem(1));
  ASSERT_EQ(NavigatorLabels().mid(2, 2), QStringList({"  Hotbird 13E", "  Astra 19.2E"}));
  auto* filter = frame.findChild<QLineEdit*>("filter");
  for (QWidget* pane : std::vector<QWidget*>{&frame.Navigator(), &frame.View(), filter}) {
    // Each earlier dialog took activation away, so the test waits until the frame is active again
    // before the next key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));  // the last dialog gave the keyboard back
    pane->setFocus();
    QString caption;
    testing::WhenModal([&caption](QWidget* modal) {
      caption = modal->windowTitle();
      qobject_cast<QDialog*>(modal)->reject();
    });
    // Ctrl+S must open the save dialog from the navigator, the list and the filter box alike. The
    // dialog is rejected, so nothing is written.
    QTest::keyClick(pane, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(caption, "Save database config") << pane->metaObject()->className();
  }
}

// The index dialog offers the rows there are and starts on the selected one; another row is
// refused with the range, and the dialog stays open.
TEST_F(ManyRowsTest, TheIndexDialogShowsTheRangeAndStartsOnTheSelectedRow) {
  ServiceListView& view = frame.View();
  // Row 1 is selected, so the dialog must start at the 1-based "2".
  view.selectRow(1);
  QString label, start, refusal, hint;
  AnswerInOrder({[&](QWidget* modal) {
    // All label texts are joined, so the expected prompt holds whatever labels the dialog has.
    for (QLabel* text : modal->findChildren<QLabel*>())
      label += text->text();
    auto* box = modal->findChild<QLineEdit*>();
    start = box->text();
    // "9" is past the five rows. OK then shows "Invalid index" with the range as informative text,
    // the nested handler closes that message, and the dialog stays open for "4".
    box->setText("9");
    AnswerInOrder({[&](QWidget* message) {
      refusal = qobject_cast<QMessageBox*>(message)->text();
      hint = qobject_cast<QMessageBox*>(message)->informativeText();
      qobject_cast<QMessageBox*>(message)->accept();
    }});
    Button(modal, "OK")->click();
    box->setText("4");
    Button(modal, "OK")->click();
  }});
  std::unique_ptr<QMenu> menu(
      view.BuildContextMenu(view.visualRect(view.model()->index(1, 1)).center()));
  for (QAction* action : menu->actions()) {
    if (action->text() == "Move Channel") action->trigger();
  }
  EXPECT_EQ(label, "Enter another index (1 to 5)");
  EXPECT_EQ(start, "2");
  EXPECT_EQ(refusal, "Invalid index");
  EXPECT_EQ(hint, "Enter a row between 1 and 5.");
  // Row 1 moved to 1-based row 4 gives 0, 2, 3, 1, 4.
  EXPECT_EQ(Column(1), Names({0, 2, 3, 1, 4}));
}

TEST_F(ManyRowsTest, SortAndRemoveDuplicatesFromTheEditMenu) {
  // The combo boxes are found by object name. The expected order is built with the same
  // case-insensitive descending comparison.
  testing::WhenModal([](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), "Sort Channels");
    modal->findChild<QComboBox*>("column")->setCurrentText("Service Name");
    modal->findChild<QComboBox*>("direction")->setCurrentText("Descending");
    qobject_cast<QDialog*>(modal)->accept();
  });
  frame.Action("sort")->trigger();
  QStringList sorted = before;
  std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) > 0;
  });
  EXPECT_EQ(Column(1), sorted);
  QString said;
  // The sample has no duplicates, so the dedupe message must report 0.
  testing::AnswerMessage(&said);
  frame.Action("dedupe")->trigger();
  EXPECT_EQ(said, "Removed 0 duplicate services");
}

// The check's window stays open beside the main window; its lines name the row on screen, or
// the row under "All Services" when the list on screen does not show the service, and a click
// selects the service.
TEST_F(ManyRowsTest, ALineOfTheDatabaseCheckSelectsTheServiceItConcerns) {
  ChannelDatabase& db = frame.Doc().Database();
  ServiceList& list = frame.Doc().List();
  // FindField gives the column of "Service ID". Writing the first service's value 10301 into the
  // second makes exactly one repeat for the check to find.
  const int sid = FindField(db.Template(), NodeKind::Service, FieldList::Columns, "Service ID");
  // The second service of the first TP takes the Service ID of the first.
  ASSERT_TRUE(db.SetFieldIfChanged(NodeKind::Service, list.SlotOf(1), sid, "10301"));
  frame.show();
  // Deferred deletes are flushed so a check window replaced by an earlier run is gone before
  // counting. Only one CheckDialog may then remain.
  const auto check = [this] {
    frame.Action("check")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto windows = frame.findChildren<CheckDialog*>();
    EXPECT_EQ(windows.size(), 1);  // a second check replaces the first
    CheckDialog* dialog = windows.back();
    QStringList lines;
    for (int k = 0; k < dialog->Lines()->count(); ++k)
      lines << dialog->Lines()->item(k)->text();
    return std::make_pair(dialog, lines);
  };
  const auto click_first_line = [](CheckDialog* dialog) {
    QListWidget* shown = dialog->Lines();
    QTest::mouseClick(shown->viewport(), Qt::LeftButton, {},
                      shown->visualItemRect(shown->item(0)).center());
  };

  // Row 4 is selected first, so row 1 can only come from the click on the check line.
  frame.View().selectRow(4);
  auto [dialog, lines] = check();
  // Rows in the check's lines are 1-based: row 2 is index 1 of the list on screen.
  EXPECT_EQ(lines, QStringList({"service \"" + before[1] + "\" (row 2): repeats service \"" +
                                before[0] + "\" (row 1) (Service ID 10301)"}));
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->isModal());
  click_first_line(dialog);
  EXPECT_EQ(frame.View().SelectedRows(), (std::vector<int>{1}));
  EXPECT_TRUE(dialog->isVisible());

  // On Hotbird's TP neither service is listed. The lines then name "All Services" rows, and a
  // click switches the navigator there before selecting row index 1.
  SelectNode(1, 0);  // Hotbird's TP: neither service is on screen
  std::tie(dialog, lines) = check();
  EXPECT_EQ(lines,
            QStringList({"service \"" + before[1] + "\" (All Services row 2): repeats service \"" +
                         before[0] + "\" (All Services row 1) (Service ID 10301)"}));
  click_first_line(dialog);
  EXPECT_EQ(frame.Navigator().currentIndex(), frame.Navigator().Model().index(0, 0));
  EXPECT_EQ(frame.View().SelectedRows(), (std::vector<int>{1}));
}

TEST_F(EditingTest, EnterF2AndADoubleClickOpenTheDialogOfASatelliteOrTp) {
  NavigatorView& tree = frame.Navigator();
  tree.expand(TreeIndex(0));
  // Three ways to open an item's dialog; each is tried on a satellite and on a TP.
  const std::function<void()> triggers[] = {
      [this] { QTest::keyClick(&frame.Navigator(), Qt::Key_Return); },
      [this] { QTest::keyClick(&frame.Navigator(), Qt::Key_F2); },
      // The view's own double-click signal: offscreen, QTest's double click does not reach it.
      [&tree] { emit tree.doubleClicked(tree.currentIndex()); },
  };
  for (const auto& [index, title] : {std::pair{TreeIndex(0), QString("Satellite Information")},
                                     std::pair{TreeIndex(0, 1), QString("TP Information")}}) {
    for (const auto& trigger : triggers) {
      // The current index is reset before each trigger. The double-click signal uses it, and the
      // earlier dialog may have changed it.
      tree.setCurrentIndex(index);
      QString shown;
      testing::WhenModal([&shown](QWidget* modal) {
        shown = modal->windowTitle();
        qobject_cast<QDialog*>(modal)->reject();
      });
      trigger();
      EXPECT_EQ(shown, title);
    }
  }
}

// Add says what it adds, and on a TP why it is grayed; no label of a menu has double blanks.
TEST_F(EditingTest, MenusNameWhatTheyAddAndHaveNoDoubleBlanks) {
  NavigatorView& tree = frame.Navigator();
  tree.expand(TreeIndex(0));
  // The menu of each node and what its Add entry says. On a TP the entry is grayed and its tooltip
  // says where transponders are added.
  const struct {
    QModelIndex node;
    QString add;
    bool enabled;
    QString tip;
  } cases[] = {
      {tree.Model().index(1, 0), "Add Satellite…", true, ""},
      {TreeIndex(0), "Add Transponder…", true, ""},
      {TreeIndex(0, 0), "Add Transponder…", false, "Transponders are added on their satellite."}};
  QStringList labels;
  for (const auto& c : cases) {
    std::unique_ptr<QMenu> menu(tree.BuildContextMenu(tree.visualRect(c.node).center()));
    ASSERT_NE(menu, nullptr);
    // Index 2 relies on the menu starting with Edit and a separator.
    QAction* add = menu->actions().at(2);  // after Edit and its separator
    EXPECT_EQ(add->text(), c.add);
    EXPECT_EQ(add->isEnabled(), c.enabled) << c.add.toStdString();
    if (!c.tip.isEmpty()) {
      EXPECT_EQ(add->toolTip(), c.tip);
    }
    for (QAction* action : menu->actions())
      labels << action->text();
  }
  SelectNode(0, 0);
  std::unique_ptr<QMenu> list(frame.View().BuildContextMenu(QPoint(5, 5)));
  ASSERT_NE(list, nullptr);
  for (QAction* action : list->actions())
    labels << action->text();
  // The labels of every QAction in the window are added, so menu-bar labels are checked for double
  // blanks too.
  for (QAction* action : frame.findChildren<QAction*>())
    labels << action->text();
  for (const QString& label : labels)
    EXPECT_FALSE(label.contains("  ")) << label.toStdString();
}

TEST_F(EditingTest, TheNavigatorMenuAddsEditsMovesAndDeletes) {
  NavigatorView& tree = frame.Navigator();
  // Building a menu on "All Services" must give null.
  std::unique_ptr<QMenu> none(
      tree.BuildContextMenu(tree.visualRect(tree.Model().index(0, 0)).center()));
  EXPECT_EQ(none, nullptr);  // "All Services" takes no menu

  // A transponder for Hotbird, whose only one is 10992 V 27500.
  AnswerInOrder({[&](QWidget* modal) {
    // The name box is read-only and shows a placeholder. The name comes from frequency,
    // polarization and symbol rate: 11766, polarization index 0 and 27500 give "TP_11766_H_27500",
    // shown as "[ 2 ]" because it follows Hotbird's one TP.
    auto* dialog = qobject_cast<TransponderDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->NameBox()->text(), "[ 2 ]  TP_0_H_0");
    EXPECT_FALSE(dialog->NameBox()->isEnabled());
    dialog->Box(kFrequencyBox)->setText("11766");
    dialog->Polarization()->setCurrentIndex(0);
    dialog->Box(kSymbolRateBox)->setText("27500");
    Button(dialog, "OK")->click();
  }});
  TreeCommand(TreeIndex(1), "Add Transponder…");
  EXPECT_EQ(TreeIndex(1, 1).data().toString(), "[ 2 ]  TP_11766_H_27500");

  // A new satellite, then moved to the top.
  AnswerInOrder({[&](QWidget* modal) {
    auto* dialog = qobject_cast<SatelliteDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Box(kSatelliteNameBox)->text(), "New Satellite");
    // Picking LNB type index 2 and emitting activated() fills both frequency lists with the values
    // checked below.
    dialog->LnbType()->setCurrentIndex(2);
    emit dialog->LnbType()->activated(2);
    EXPECT_EQ(dialog->FirstFrequency()->currentText(), "9750 MHz");
    EXPECT_EQ(dialog->SecondFrequency()->currentText(), "10600 MHz");
    dialog->Box(kSatelliteNameBox)->setText("Thor 1W");
    Button(dialog, "OK")->click();
  }});
  TreeCommand(frame.Navigator().Model().index(1, 0), "Add Satellite…");
  EXPECT_EQ(TreeIndex(2).data().toString(), "Thor 1W");
  testing::WhenModal([](QWidget* modal) {
    // "1" moves the new satellite, now at row 2, to the top.
    modal->findChild<QLineEdit*>()->setText("1");
    qobject_cast<QDialog*>(modal)->accept();
  });
  TreeCommand(TreeIndex(2), "Move Information");
  EXPECT_EQ(TreeIndex(0).data().toString(), "Thor 1W");

  // Editing the transponder of Astra to its sibling's values is refused.
  QString refusal;
  // Astra's first TP is set to the values of Astra's other TP, 12187 V 27500. OK is refused with
  // "TP Setting existed!", and Cancel then closes the dialog.
  AnswerInOrder({[&](QWidget* modal) {
    auto* dialog = qobject_cast<TransponderDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->Box(kFrequencyBox)->setText("12187");
    dialog->Polarization()->setCurrentIndex(1);
    dialog->Box(kSymbolRateBox)->setText("27500");
    AnswerInOrder({Press("OK", &refusal)});
    Button(dialog, "OK")->click();
    Button(dialog, "Cancel")->click();
  }});
  // The menu label is matched exactly, trailing blank included.
  TreeCommand(TreeIndex(1, 0), "Edit ");
  EXPECT_EQ(refusal, "TP Setting existed!");

  // With Thor moved to the top, row 1 is Astra. Deleting it removes its three services as well,
  // leaving two in use, and Hotbird takes row 1.
  TreeCommand(TreeIndex(1), "Delete Information");
  EXPECT_EQ(TreeIndex(1).data().toString(), "Hotbird 13E");
  EXPECT_EQ(frame.Doc().Database().Area().tables[KindIndex(NodeKind::Service)].usedCount, 2);
  EXPECT_TRUE(frame.Doc().Database().view.modified);
}

// What a drag of the navigator's item at `from` does over the item at `onto`: whether the
// tree takes it while the drag passes there, and whether it takes the drop.
std::pair<bool, bool> DragTreeItem(NavigatorView& tree, const QModelIndex& from,
                                   const QModelIndex& onto) {
  // The item is made current, as a real drag would start from it. The pair is whether the tree
  // took the drag while passing, needing both enter and move, and whether it took the drop.
  tree.setCurrentIndex(from);
  std::unique_ptr<QMimeData> dragged(tree.model()->mimeData({from}));
  const testing::DragOutcome outcome =
      testing::SendDrag(tree.viewport(), dragged.get(), tree.visualRect(onto).center());
  return {outcome.entered && outcome.moved, outcome.dropped};
}

// Both satellites are expanded so every TP named in the cases has a real rectangle to drag to.
TEST_F(EditingTest, SatellitesAndTpsAreDraggedWithinTheirOwnListOnly) {
  NavigatorView& tree = frame.Navigator();
  tree.expand(TreeIndex(0));
  tree.expand(TreeIndex(1));
  const QStringList before = NavigatorLabels();
  const std::pair<QModelIndex, QModelIndex> refused[] = {
      {TreeIndex(0, 0), TreeIndex(1, 0)},        // a TP into another satellite
      {TreeIndex(1), TreeIndex(0, 1)},           // a satellite onto a TP of another
      {TreeIndex(0, 1), TreeIndex(1)},           // a TP onto a satellite
      {TreeIndex(0), tree.Model().index(0, 0)},  // a satellite onto "All Services"
  };
  for (const auto& [from, onto] : refused) {
    SCOPED_TRACE(from.data().toString().toStdString() + " onto " +
                 onto.data().toString().toStdString());
    // Each refused drag must be turned away both while passing and at the drop.
    EXPECT_EQ(DragTreeItem(tree, from, onto), std::pair(false, false));
  }
  EXPECT_EQ(NavigatorLabels(), before);
  EXPECT_FALSE(frame.Doc().Database().view.modified);
  EXPECT_EQ(frame.Doc().Database().History().Steps(), 0u);

  // Astra's second TP dropped on its first swaps them. The "[ n ]" labels follow position, the
  // moved TP stays current, and the list shows its one service.
  EXPECT_EQ(DragTreeItem(tree, TreeIndex(0, 1), TreeIndex(0, 0)), std::pair(true, true));
  EXPECT_EQ(TreeIndex(0, 0).data().toString(), "[ 1 ]  TP_12187_V_27500");
  EXPECT_EQ(TreeIndex(0, 1).data().toString(), "[ 2 ]  TP_11494_H_22000");
  EXPECT_EQ(tree.currentIndex(), TreeIndex(0, 0));
  EXPECT_EQ(Column(1), QStringList({"Sky Cinema"}));
  EXPECT_EQ(frame.Action("undo")->text(), "&Undo Move Transponder");

  // Hotbird dropped on Astra goes first. Together with the TP move, that makes two undo steps.
  EXPECT_EQ(DragTreeItem(tree, TreeIndex(1), TreeIndex(0)), std::pair(true, true));
  EXPECT_EQ(TreeIndex(0).data().toString(), "Hotbird 13E");
  EXPECT_EQ(frame.Action("undo")->text(), "&Undo Move Satellite");
  EXPECT_EQ(frame.Doc().Database().History().Steps(), 2u);
  EXPECT_TRUE(frame.Doc().Database().view.modified);
}

TEST_F(EditingTest, TabReachesEveryBoxOfTheEditDialogsInReadingOrder) {
  // Opens, in turn, the service dialog, the satellite dialog, the TP dialog and the sort dialog.
  const std::function<void()> openers[] = {
      [this] {
        SelectNode(0, 0);
        frame.View().selectRow(0);
        Key(Qt::Key_Return);
      },
      [this] { TreeCommand(frame.Navigator().Model().index(1, 0), "Add Satellite…"); },
      [this] { TreeCommand(TreeIndex(1), "Add Transponder…"); },
      [this] { frame.Action("sort")->trigger(); },
  };
  QStringList titles;
  for (const auto& open : openers) {
    // A handler is queued before each opener, because every opener runs its dialog modally.
    testing::WhenModal([&titles](QWidget* modal) {
      titles << modal->windowTitle();
      SCOPED_TRACE(modal->windowTitle().toStdString());
      testing::ExpectTabReadsTheDialog(modal);
      qobject_cast<QDialog*>(modal)->reject();
    });
    open();
  }
  EXPECT_EQ(titles, QStringList({"Program Information", "Satellite Information", "TP Information",
                                 "Sort Channels"}));
}

// PIDs the new-service defaults lack.
void FillPids(ServiceDialog* dialog) {
  // The PID values used here are ones the dialog accepts, so OK writes without a refusal.
  dialog->Box(kVideoPidBox)->setText("160");
  dialog->Box(kAudio1Box)->setText("80");
  dialog->Box(kPcrPidBox)->setText("160");
}

// Whether the item's row lies inside the part of its view that is shown.
bool InSight(QAbstractItemView& view, const QModelIndex& index) {
  // visualRect is in viewport coordinates, so a row is in sight only when it lies between 0 and
  // the viewport's height. An invalid index never counts.
  const QRect row = view.visualRect(index);
  return index.isValid() && row.top() >= 0 && row.bottom() <= view.viewport()->height();
}

// The views are made a few rows high, so that a new item lies out of sight unless the view
// scrolls to it.
TEST_F(EditingTest, ANewSatelliteTpOrServiceIsSelectedAndScrolledTo) {
  NavigatorView& tree = frame.Navigator();
  ServiceListView& view = frame.View();
  frame.show();
  // Shown and exposed first so that row heights and viewport sizes are real.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  // The tree is three rows high, and the list is its header plus two rows.
  tree.setFixedHeight(tree.sizeHintForRow(0) * 3);
  view.setFixedHeight(view.horizontalHeader()->height() + view.rowHeight(0) * 2);
  QApplication::processEvents();

  tree.collapse(TreeIndex(1));
  tree.scrollToTop();
  // A precondition: the item must start out of sight, or the scroll check below would pass without
  // any scrolling.
  ASSERT_FALSE(InSight(tree, TreeIndex(1)));
  AnswerInOrder({[](QWidget* modal) {
    auto* dialog = qobject_cast<TransponderDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->Box(kFrequencyBox)->setText("11766");
    dialog->Box(kSymbolRateBox)->setText("27500");
    Button(dialog, "OK")->click();
  }});
  TreeCommand(TreeIndex(1), "Add Transponder…");
  ASSERT_EQ(TreeIndex(1, 1).data().toString(), "[ 2 ]  TP_11766_H_27500");
  EXPECT_EQ(tree.currentIndex(), TreeIndex(1, 1));
  EXPECT_TRUE(InSight(tree, TreeIndex(1, 1)));

  tree.scrollToTop();
  AnswerInOrder({[](QWidget* modal) {
    auto* dialog = qobject_cast<SatelliteDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->Box(kSatelliteNameBox)->setText("Thor 1W");
    Button(dialog, "OK")->click();
  }});
  TreeCommand(tree.Model().index(1, 0), "Add Satellite…");
  ASSERT_EQ(TreeIndex(2).data().toString(), "Thor 1W");
  EXPECT_EQ(tree.currentIndex(), TreeIndex(2));
  EXPECT_TRUE(InSight(tree, TreeIndex(2)));
  // The service list follows the navigator, so its current node is the new satellite.
  EXPECT_EQ(frame.Doc().List().CurrentNode(), tree.Model().ItemOf(TreeIndex(2)));

  // A service inserted before the last of three rows.
  SelectNode(0, 0);
  // The first insert at row 1 makes three rows, so that row 2 can lie beyond the two visible rows.
  view.selectRow(1);
  view.scrollToTop();
  AnswerInOrder({[](QWidget* modal) {
    auto* dialog = qobject_cast<ServiceDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    FillPids(dialog);
    Button(dialog, "OK")->click();
  }});
  Key(Qt::Key_Insert);
  ASSERT_EQ(Column(1), QStringList({"Das Erste HD", "New Channel", "Bayern 3"}));
  view.selectRow(2);
  view.scrollToTop();
  // Row 2 must be out of sight before the insert, so the check below shows the view scrolled to
  // the new row.
  ASSERT_FALSE(InSight(view, view.model()->index(2, 1)));
  AnswerInOrder({[](QWidget* modal) {
    auto* dialog = qobject_cast<ServiceDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->Box(kChannelNameBox)->setText("Phoenix");
    FillPids(dialog);
    Button(dialog, "OK")->click();
  }});
  Key(Qt::Key_Insert);
  ASSERT_EQ(Column(1), QStringList({"Das Erste HD", "New Channel", "Phoenix", "Bayern 3"}));
  EXPECT_EQ(view.SelectedRows(), (std::vector<int>{2}));
  EXPECT_TRUE(InSight(view, view.model()->index(2, 1)));
}

TEST_F(EditingTest, KeysDoNothingInAnEmptyListButItsMenuInserts) {
  ChannelDatabase& db = frame.Doc().Database();
  // A TP is added to Hotbird through the form, without a dialog. It has no services, so the list
  // on screen is empty.
  TransponderForm form(db, TreeIndexItem(1), EditMode::Add);
  form.values.frequency = "11766";
  form.values.symbolRate = "27500";
  ASSERT_FALSE(form.Accept());
  ASSERT_TRUE(form.Write());
  AddNavigatorItem(db, TreeIndexItem(1), form.Item());
  frame.Navigator().expand(TreeIndex(1));
  frame.Navigator().setCurrentIndex(TreeIndex(1, 1));
  ASSERT_EQ(frame.View().Model().rowCount(), 0);

  // The spy counts the view's command requests. On an empty list, Insert, Delete and Return must
  // request none.
  QSignalSpy commands(&frame.View(), &ServiceListView::CommandRequested);
  for (Qt::Key key : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Return})
    Key(key);
  EXPECT_EQ(commands.count(), 0);

  // (5, 5) hits no row. The menu still offers an enabled "Insert Channel…" there.
  std::unique_ptr<QMenu> menu(frame.View().BuildContextMenu(QPoint(5, 5)));
  ASSERT_NE(menu, nullptr);
  QAction* insert = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->text().startsWith("Insert Channel")) insert = action;
  }
  ASSERT_NE(insert, nullptr);
  ASSERT_TRUE(insert->isEnabled());
  AnswerInOrder({[&](QWidget* modal) {
    auto* dialog = qobject_cast<ServiceDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->Box(kVideoPidBox)->setText("160");
    dialog->Box(kAudio1Box)->setText("80");
    dialog->Box(kPcrPidBox)->setText("160");
    Button(dialog, "OK")->click();
  }});
  // On an empty list the new service is appended as row 0 and selected.
  insert->trigger();
  EXPECT_EQ(Column(1), QStringList({"New Channel"}));
  EXPECT_EQ(frame.View().SelectedRows(), (std::vector<int>{0}));  // appended, and selected
}

}  // namespace
}  // namespace kestravin
