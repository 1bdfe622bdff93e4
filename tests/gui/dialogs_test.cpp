// The small choice dialogs, the TV / Radio strip and the message boxes, driven with keys and
// clicks as a user would.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "document/channel_document.hpp"
#include "support/temp_dir.hpp"
#include "tab_walk.hpp"
#include "ui/chunk_dialog.hpp"
#include "ui/dialog_placement.hpp"
#include "ui/download_options_dialog.hpp"
#include "ui/file_dialog.hpp"
#include "ui/find_dialog.hpp"
#include "ui/move_dialog.hpp"
#include "ui/port_settings_dialog.hpp"
#include "ui/position_dialog.hpp"
#include "ui/qt_prompter.hpp"
#include "ui/service_pane.hpp"
#include "ui/service_type_bar.hpp"

// Readable failure messages.
void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace kestravin {
namespace {

// Runs `act` on the modal window as soon as the next modal loop starts, and closes the window
// if `act` left it open, so a failing test cannot hang.
void OnNextModal(std::function<void(QWidget*)> act) {
  // A zero-delay single shot runs only when an event loop turns. The call under test blocks in its
  // modal loop, so the lambda runs once the dialog is up. A failed ASSERT returns from the lambda
  // only.
  QTimer::singleShot(0, qApp, [act = std::move(act)] {
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr) << "no modal window opened";
    act(modal);
    // The QPointer turns null if act deleted the window, which skips the close. Closing a window
    // that is still visible ends its modal loop, so the call under test returns.
    if (modal != nullptr && modal->isVisible()) modal->close();
  });
}

// A snapshot of a message box, taken before the answer is clicked. Once the box is answered it is
// no longer there to inspect.
struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
};

// Records the next message box and answers it with `answer`.
void AnswerNextBox(SeenBox& seen, QMessageBox::StandardButton answer = QMessageBox::Ok) {
  // seen is captured by reference. This holds because the caller's next call blocks in the box's
  // modal loop, in the same scope, until the lambda has run.
  OnNextModal([&seen, answer](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr) << "the modal window is no message box";
    seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
    // If the box lacks the wanted button, the assertion leaves the lambda, and OnNextModal then
    // closes the box.
    ASSERT_NE(box->button(answer), nullptr);
    box->button(answer)->click();
  });
}

// Returns the first descendant of type T whose text matches exactly. On no match it records a
// non-fatal failure and returns nullptr, which Click then asserts against.
template <typename T>
T* ChildWithText(QWidget* parent, const QString& text) {
  for (T* child : parent->findChildren<T*>())
    if (child->text() == text) return child;
  ADD_FAILURE() << "no control " << text.toStdString();
  return nullptr;
}

// Texts of all descendant labels, for contains() checks that ignore their order.
QStringList Labels(QWidget* parent) {
  QStringList out;
  for (QLabel* label : parent->findChildren<QLabel*>())
    out << label->text();
  return out;
}

// A click on the left end of a button, where check boxes and radio buttons have their mark.
void Click(QAbstractButton* button) {
  // A failed ASSERT here ends only Click, so the calling test goes on and reports any later
  // mismatch.
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
}

// Clears by select-all and Delete, then sends one key press per character, so validators on the
// box filter the typed text as they would for a user. An empty text leaves the box empty.
void Type(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, text);
}

// --- Chunk Config ---

TEST(ChunkDialog, ExclusiveUserClickClearsDefaultAndSecondClickLeavesBothClear) {
  // Each entry is (Default Chunk checked, User Chunk checked) after one step.
  std::vector<std::pair<bool, bool>> states;
  QString title;
  OnNextModal([&](QWidget* modal) {
    title = modal->windowTitle();
    auto* def = ChildWithText<QCheckBox>(modal, "Default Chunk");
    auto* user = ChildWithText<QCheckBox>(modal, "User Chunk");
    ASSERT_TRUE(def && user);
    auto record = [&] { states.emplace_back(def->isChecked(), user->isChecked()); };
    record();
    Click(user);
    record();
    Click(user);
    record();
    Click(ChildWithText<QPushButton>(modal, "OK"));
  });
  const std::optional<ChunkChoice> choice =
      ChunkDialog::Ask(nullptr, "Load database config", {true, false}, true);
  EXPECT_EQ(title, "Load database config");
  // Trace with exclusive true: the start is (true, false). The first User click checks User and
  // clears Default, giving (false, true). The second click unchecks User, and Default stays clear,
  // giving (false, false).
  EXPECT_EQ(states,
            (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {false, false}}));
  EXPECT_EQ(choice, (ChunkChoice{false, false}));
}

TEST(ChunkDialog, NonExclusiveBoxesCanBothBeCheckedAndCancelGivesNothing) {
  OnNextModal([](QWidget* modal) {
    Click(ChildWithText<QCheckBox>(modal, "User Chunk"));
    Click(ChildWithText<QPushButton>(modal, "OK"));
  });
  // With exclusive false, checking User leaves Default as it was, so both come back set.
  EXPECT_EQ(ChunkDialog::Ask(nullptr, "Download config", {true, false}, false),
            (ChunkChoice{true, true}));

  OnNextModal([](QWidget* modal) {
    Click(ChildWithText<QCheckBox>(modal, "User Chunk"));
    Click(ChildWithText<QPushButton>(modal, "Cancel"));
  });
  // Cancel gives no choice even though a box was changed before it.
  EXPECT_EQ(ChunkDialog::Ask(nullptr, "Download config", {true, false}, false), std::nullopt);
}

// --- File chooser ---

TEST(FileDialog, OpenDialogStartsWithTheFirstTypeAndItsExtension) {
  FileDialog dialog(FileDialog::Mode::Open, kOpenFilter);
  ASSERT_NE(dialog.NameBox(), nullptr);
  ASSERT_NE(dialog.TypeBox(), nullptr);
  EXPECT_EQ(dialog.NameBox()->text(), "*.bin");
  EXPECT_EQ(dialog.TypeBox()->currentText(), "Open Bin File(*.bin)");
  // Three entries in the open filter, with the first one selected.
  EXPECT_EQ(dialog.TypeBox()->count(), 3);
  EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
  EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
}

TEST(FileDialog, PickingAnotherTypeRewritesTheTypedName) {
  struct Case {
    FileDialog::Mode mode;
    QString typed;
    QString expected;
  };
  // Each case shows how the typed name is rewritten. A name with an extension keeps only what
  // precedes its first dot, as "a.b.bin" becomes "a.ddf". A bare name gets the extension appended.
  // An empty box gets the pattern "*.ddf". Open mode rewrites the same way.
  const std::vector<Case> cases = {
      {FileDialog::Mode::Save, "image.bin", "image.ddf"},
      {FileDialog::Mode::Save, "image", "image.ddf"},
      {FileDialog::Mode::Save, "", "*.ddf"},
      {FileDialog::Mode::Save, "a.b.bin", "a.ddf"},
      {FileDialog::Mode::Open, "a.b.bin", "a.ddf"},
      {FileDialog::Mode::Open, "", "*.ddf"},
  };
  for (const Case& c : cases) {
    FileDialog dialog(c.mode, kSaveImageFilter);
    dialog.show();
    Type(dialog.NameBox(), c.typed);
    // End picks the last type, "Default DB File(*.ddf)", as a user's key press does.
    QTest::keyClick(dialog.TypeBox(), Qt::Key_End);
    EXPECT_EQ(dialog.TypeBox()->currentText(), "Default DB File(*.ddf)");
    EXPECT_EQ(dialog.NameBox()->text(), c.expected) << c.typed.toStdString();
  }
}

TEST(FileDialog, SaveReturnsTheChosenPathAndAsksBeforeOverwriting) {
  testing::TempDir dir;
  const QString fresh = QString::fromStdString(dir.File("new.ddf"));
  OnNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<FileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->NameBox()->setText(fresh);
    QTest::keyClick(dialog->NameBox(), Qt::Key_Return);
  });
  // A path that does not exist yet is returned as typed, with no question asked.
  EXPECT_EQ(FileDialog::GetSaveFile(nullptr, kSaveDefaultDbFilter), fresh);

  const QString existing = QString::fromStdString(dir.WriteText("old.ddf", "x"));
  SeenBox question;
  bool still_open = false;
  OnNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<FileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->NameBox()->setText(existing);
    // This must be scheduled before the Return press, because the overwrite question's modal loop
    // starts inside keyClick and runs this timer.
    AnswerNextBox(question, QMessageBox::No);
    QTest::keyClick(dialog->NameBox(), Qt::Key_Return);
    still_open = dialog->isVisible();
  });
  EXPECT_EQ(FileDialog::GetSaveFile(nullptr, kSaveDefaultDbFilter), std::nullopt);
  // Answering No keeps the file dialog open. OnNextModal then closes it, and that is what makes
  // GetSaveFile give nothing.
  EXPECT_TRUE(still_open);
  EXPECT_TRUE(question.text.contains("already exists")) << question.text.toStdString();
}

// --- Tab ---

TEST(DialogFocus, TabReachesEveryBoxInReadingOrder) {
  // Each maker builds a fresh dialog. The unique_ptr deletes it at the end of its iteration, so no
  // dialog outlives its check.
  const std::function<QDialog*()> makers[] = {
      [] {
        return new DownloadOptionsDialog(std::vector<std::uint8_t>(4096), "/tmp/b.bin", 115200);
      },
      [] {
        return new PortSettingsDialog(
            SerialPortForm(1, {{"/dev/ttyA", ""}}, [](const std::string&) { return true; }));
      },
      [] { return new FindDialog; },
      [] { return new MoveDialog("Move Service Information"); },
  };
  for (const auto& make : makers) {
    std::unique_ptr<QDialog> dialog(make());
    SCOPED_TRACE(dialog->windowTitle().toStdString());
    dialog->show();
    testing::ExpectTabReadsTheDialog(dialog.get());
  }
}

// --- FIND ---

TEST(FindDialog, NextReportsTextAndFlagEachTimeAndOkReturnsThem) {
  // One entry per Next press, holding the request's text and its partial flag.
  std::vector<std::pair<QString, bool>> nexts;
  bool open_after_next = false;
  QStringList labels;
  OnNextModal([&](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), "FIND");
    labels = Labels(modal);
    Type(modal->findChild<QLineEdit*>(), "News");
    Click(ChildWithText<QCheckBox>(modal, "Partial find"));
    QPushButton* next = ChildWithText<QPushButton>(modal, "Next");
    Click(next);
    Click(next);
    // Next reports the request but leaves the dialog open; only OK closes it.
    open_after_next = modal->isVisible();
    Click(ChildWithText<QPushButton>(modal, "OK"));
  });
  const std::optional<FindRequest> request = FindDialog::Ask(
      nullptr, [&](const FindRequest& r) { nexts.emplace_back(r.text, r.partial); });
  EXPECT_TRUE(labels.contains("Find:"));
  EXPECT_TRUE(open_after_next);
  // Two presses with nothing changed between them give two equal entries.
  EXPECT_EQ(nexts, (std::vector<std::pair<QString, bool>>{{"News", true}, {"News", true}}));
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->text, "News");
  EXPECT_TRUE(request->partial);
}

TEST(FindDialog, StartsEmptyAndCancelGivesNothing) {
  OnNextModal([](QWidget* modal) {
    EXPECT_EQ(modal->findChild<QLineEdit*>()->text(), "");
    EXPECT_FALSE(ChildWithText<QCheckBox>(modal, "Partial find")->isChecked());
    Click(ChildWithText<QPushButton>(modal, "Cancel"));
  });
  EXPECT_EQ(FindDialog::Ask(nullptr, [](const FindRequest&) {}), std::nullopt);
}

// --- Move Information and the move / switch position ---

// Types `text`, presses OK and reports the refusal message, if any.
std::optional<SeenBox> PressOkWith(QDialog& dialog, const QString& text) {
  Type(dialog.findChild<QLineEdit*>(), text);
  std::optional<SeenBox> seen;
  // Fires only inside the loop of a refusal box; stopped below when there was none.
  QTimer answer;
  answer.setSingleShot(true);
  QObject::connect(&answer, &QTimer::timeout, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen = SeenBox{box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
    box->button(QMessageBox::Ok)->click();
  });
  // The timer is started before the click because a refusal box's modal loop opens inside the
  // click, and only that loop can fire the timer.
  answer.start(0);
  Click(ChildWithText<QPushButton>(&dialog, "OK"));
  // Stopping the timer keeps a pending timeout from answering some later, unrelated box.
  answer.stop();
  return seen;
}

TEST(PositionDialog, AcceptsNonNegativeIntegersAndRefusesTheRest) {
  struct Case {
    QString text;
    std::optional<unsigned> value;
  };
  // Letters never get into the box: "3x" is typed as "3".
  const std::vector<Case> cases = {
      {"0", 0u},          {"12", 12u}, {"-1", std::nullopt}, {"abc", std::nullopt},
      {"", std::nullopt}, {"3x", 3u},
  };
  for (const Case& c : cases) {
    PositionDialog dialog;
    dialog.show();
    const std::optional<SeenBox> refusal = PressOkWith(dialog, c.text);
    if (c.value) {
      EXPECT_FALSE(refusal.has_value()) << c.text.toStdString();
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_EQ(dialog.Value(), c.value);
    } else {
      ASSERT_TRUE(refusal.has_value()) << c.text.toStdString();
      EXPECT_EQ(refusal->text, "Another order: Please enter a positive integer.");
      EXPECT_EQ(refusal->title, "Kestravin");
      EXPECT_EQ(refusal->buttons, QMessageBox::Ok);
      // A refusal leaves the dialog open and not accepted, so the user can type again.
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
  }
}

TEST(PositionDialog, ShowsItsCaptionLabelAndZero) {
  OnNextModal([](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), "Move Information");
    EXPECT_TRUE(Labels(modal).contains("Another order"));
    EXPECT_EQ(modal->findChild<QLineEdit*>()->text(), "0");
    Click(ChildWithText<QPushButton>(modal, "OK"));
  });
  EXPECT_EQ(PositionDialog::Ask(nullptr), 0u);
}

TEST(MoveDialog, AcceptsSignedIntegersAndRefusesTheRest) {
  struct Case {
    QString text;
    std::optional<int> value;
  };
  // Characters the box does not take are dropped as they are typed. "x1" arrives as "1", and "2.5"
  // arrives as "25" because the dot is dropped. A lone "-" and an empty box are refused.
  const std::vector<Case> cases = {
      {"1", 1},    {"-3", -3},         {"250", 250},        {"x1", 1},
      {"2.5", 25}, {"", std::nullopt}, {"-", std::nullopt},
  };
  for (const Case& c : cases) {
    MoveDialog dialog("Switch Service Information");
    dialog.show();
    const std::optional<SeenBox> refusal = PressOkWith(dialog, c.text);
    if (c.value) {
      EXPECT_FALSE(refusal.has_value()) << c.text.toStdString();
      EXPECT_EQ(dialog.Value(), c.value);
    } else {
      ASSERT_TRUE(refusal.has_value()) << c.text.toStdString();
      EXPECT_EQ(refusal->text, "Enter another index: Please enter an integer.");
      EXPECT_TRUE(dialog.isVisible());
    }
  }
}

TEST(MoveDialog, OpensWithTheCallersCaptionOneAndTheCaretAtTheStart) {
  OnNextModal([](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), "Move Service Information");
    EXPECT_TRUE(Labels(modal).contains("Enter another index"));
    auto* box = modal->findChild<QLineEdit*>();
    EXPECT_EQ(box->text(), "1");
    EXPECT_EQ(box->cursorPosition(), 0);
    EXPECT_FALSE(box->hasSelectedText());
    // Typing at the caret puts the digit in front.
    QTest::keyClicks(box, "2");
    Click(ChildWithText<QPushButton>(modal, "OK"));
  });
  // The box opens with "1" and the caret before it, so typing "2" makes "21".
  EXPECT_EQ(MoveDialog::Ask(nullptr, "Move Service Information"), 21);
}

// --- TV / Radio strip and the right pane ---

TEST(TypeBar, StartsOnBothAndReportsOnlyANewChoice) {
  ServiceTypeBar strip;
  strip.show();
  QSignalSpy chosen(&strip, &ServiceTypeBar::filterChosen);
  EXPECT_TRUE(ChildWithText<QRadioButton>(&strip, "TV/Radio")->isChecked());

  // Trace: TV is new and emits 1. The second TV emits nothing. Radio emits 0. TV/Radio emits 2,
  // and the repeat emits nothing. That gives {1, 0, 2}, and Filter() is left at 2.
  for (const char* button : {"TV", "TV", "Radio", "TV/Radio", "TV/Radio"})
    Click(ChildWithText<QRadioButton>(&strip, button));
  std::vector<int> values;
  for (const QList<QVariant>& args : chosen)
    values.push_back(args.at(0).toInt());
  EXPECT_EQ(values, (std::vector<int>{1, 0, 2}));
  EXPECT_EQ(strip.Filter(), 2);
}

TEST(ServicePane, StripAboveTheListAbout30High) {
  auto* list = new QWidget;
  ServicePane pane(list);
  pane.resize(400, 300);
  pane.show();
  ASSERT_EQ(pane.count(), 2);
  EXPECT_EQ(pane.widget(0), pane.TypeBar());
  // The lower pane: the filter box over the list.
  EXPECT_EQ(list->parentWidget(), pane.widget(1));
  EXPECT_EQ(pane.FilterBox()->parentWidget(), pane.widget(1));
  // The filter box sits above the list, inside the lower pane.
  EXPECT_LT(pane.FilterBox()->geometry().bottom(), list->geometry().top());
  EXPECT_EQ(pane.orientation(), Qt::Vertical);
  EXPECT_EQ(pane.TypeBar()->height(), 30);
  pane.resize(400, 600);
  QApplication::processEvents();
  // The strip keeps its 30-pixel height after the pane grows from 300 to 600 pixels. The list
  // takes the extra space, which is why it is over 500 high.
  EXPECT_EQ(pane.TypeBar()->height(), 30);
  EXPECT_GT(list->height(), 500);
}

// --- The prompter's boxes ---

TEST(QtPrompter, MessagesShowTheirTextTitleIconAndOk) {
  struct Case {
    MessageIcon icon;
    QMessageBox::Icon shown;
  };
  // Each MessageIcon maps to one box icon. Error shows as Critical, and None shows no icon.
  const std::vector<Case> cases = {
      {MessageIcon::None, QMessageBox::NoIcon},
      {MessageIcon::Information, QMessageBox::Information},
      {MessageIcon::Warning, QMessageBox::Warning},
      {MessageIcon::Error, QMessageBox::Critical},
  };
  QtPrompter prompter;
  for (const Case& c : cases) {
    SeenBox seen;
    AnswerNextBox(seen);
    prompter.ShowMessage("Chunk not found!", "Error", c.icon);
    EXPECT_EQ(seen.text, "Chunk not found!");
    EXPECT_EQ(seen.title, "Error");
    EXPECT_EQ(seen.icon, c.shown);
    EXPECT_EQ(seen.buttons, QMessageBox::Ok);
  }
  SeenBox seen;
  AnswerNextBox(seen);
  // Without a title, the box uses the application title. Non-ASCII text passes through unchanged.
  prompter.ShowMessage("Sauvé ✓");
  EXPECT_EQ(seen.title, "Kestravin");
  EXPECT_EQ(seen.text, "Sauvé ✓");
}

TEST(QtPrompter, QuestionsAreYesNo) {
  QtPrompter prompter;
  for (QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::No}) {
    SeenBox seen;
    AnswerNextBox(seen, answer);
    // AskYesNo is true only for Yes.
    EXPECT_EQ(prompter.AskYesNo("Do you save file?"), answer == QMessageBox::Yes);
    EXPECT_EQ(seen.text, "Do you save file?");
    EXPECT_EQ(seen.title, "Kestravin");
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
  }
}

// A window left open beside the main window goes where the screen has room for it.
TEST(PlaceBeside, TakesTheSideWithRoomElseTheScreensEdge) {
  // The cases are built from the primary screen's available area, so they hold on any screen size.
  // In Qt, right() is left + width - 1.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const struct {
    const char* what;
    QRect main;
    int left;  // where the dialog's frame starts
  } cases[] = {
      {"room on the right", {screen.left(), screen.top(), 200, 100}, screen.left() + 200},
      {"room on the left only",
       {screen.right() - 199, screen.top(), 200, 100},
       screen.right() - 199 - 300},
      {"no room: the edge with more",
       {screen.left() + 100, screen.top(), screen.width() - 200, 100},
       screen.right() + 1 - 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget main;
    main.setGeometry(c.main);
    QDialog dialog(&main);
    dialog.resize(300, 200);
    PlaceBeside(dialog, main);
    EXPECT_EQ(dialog.frameGeometry().left(), c.left);
    // In every case the dialog's top is aligned with the main window's top.
    EXPECT_EQ(dialog.frameGeometry().top(), c.main.top());
  }
}

// The buttons say what they do; Escape and the close box mean Cancel.
TEST(QtPrompter, TheSaveQuestionOffersSaveDiscardAndCancel) {
  QtPrompter prompter;
  const struct {
    QString press;  // empty: the Escape key
    Answer answer;
  } cases[] = {{"Save", Answer::Yes},
               {"Discard", Answer::No},
               {"Cancel", Answer::Cancel},
               {"", Answer::Cancel}};
  for (const auto& c : cases) {
    QStringList buttons;
    OnNextModal([&buttons, press = c.press](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      QAbstractButton* chosen = nullptr;
      for (QAbstractButton* button : box->buttons()) {
        buttons << button->text();
        if (button->text() == press) chosen = button;
      }
      // The empty press matches no button, so the Escape branch runs and must yield Cancel.
      if (chosen == nullptr) return QTest::keyClick(box, Qt::Key_Escape);
      chosen->click();
    });
    EXPECT_EQ(prompter.AskYesNoCancel(SaveQuestion("demo.bin"), kAppTitle, kSaveQuestionWords),
              c.answer);
    // Sorting makes the check ignore the order in which the box lays out its buttons.
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({"Cancel", "Discard", "Save"}));
  }
}

TEST(QtPrompter, ChoicesGoThroughTheDialogs) {
  QtPrompter prompter;
  QString caption;
  OnNextModal([&](QWidget* modal) {
    caption = modal->windowTitle();
    Click(ChildWithText<QCheckBox>(modal, "User Chunk"));
    Click(ChildWithText<QPushButton>(modal, "OK"));
  });
  // The prompter opens the chunk dialog with the caller's caption. With the last argument false,
  // ticking User keeps Default, so both come back set.
  EXPECT_EQ(prompter.ChooseChunks("Save database config", {true, false}, false),
            (ChunkChoice{true, true}));
  EXPECT_EQ(caption, "Save database config");

  testing::TempDir dir;
  const std::string target = dir.File("out.df2");
  QStringList types;
  OnNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<FileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    types = dialog->nameFilters();
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    dialog->NameBox()->setText(QString::fromStdString(target));
    QTest::keyClick(dialog->NameBox(), Qt::Key_Return);
  });
  EXPECT_EQ(prompter.ChooseSaveFile(kSaveDefaultDbFilter), target);
  // The save filter offers exactly these two types, in this order.
  EXPECT_EQ(types, (QStringList{"Default DB File with order(*.df2)", "Default DB File(*.ddf)"}));

  OnNextModal([](QWidget* modal) {
    auto* dialog = qobject_cast<FileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    // Rejecting the open dialog makes ChooseOpenFile return nothing.
    dialog->reject();
  });
  EXPECT_EQ(prompter.ChooseOpenFile(kOpenFilter), std::nullopt);
}

}  // namespace
}  // namespace kestravin
