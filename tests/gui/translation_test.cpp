// The editor in the user's language: German for a German locale, English (the exact texts the
// command line also prints) for any other, through the real window, dialogs and message boxes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

#include <optional>
#include <ostream>
#include <string>

#include "document/channel_document.hpp"
#include "main_window_fixture.hpp"
#include "ui/core_text.hpp"
#include "ui/interface_language.hpp"
#include "ui/qt_prompter.hpp"
#include "ui/sort_dialog.hpp"

void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace kestravin {
namespace {

struct Expected {
  const char* locale;
  bool translated;
  QString fileMenu;
  QString openAction;
  QString userChunk;
  QStringList navigator;
  QString nameHeader;
  QString scrambleHeader;
  QStringList scrambleCells;
  QString sortTitle;
  QString sortColumn;
  QString saveQuestion;
  QStringList saveButtons;  // sorted
  QString failure;
};

const Expected kEnglish{
    "en_US",
    false,
    "&File",
    "&Open...",
    "User Chunk",
    {"All Services", "Satellite Information", "  Astra 19.2E", "  Hotbird 13E", "Favourites",
     "  Group 1 (1)", "  Group 2 (0)", "  Group 3 (1)", "  Group 4 (0)", "  Group 5 (0)",
     "  Group 6 (0)", "  Group 7 (0)", "  Group 8 (1)"},
    "Service Name",
    "Scramble",
    {"No", "No", "Yes", "No", "No"},
    "Sort Channels",
    "Service Name",
    "Save the changes to demo.bin before closing?",
    {"Cancel", "Discard", "Save"},
    "Cannot write \"/x/a.bin\": No such file or directory"};

const Expected kGerman{
    "de_DE",
    true,
    "&Datei",
    "Ö&ffnen...",
    "Benutzer-Bereich",
    {"Alle Sender", "Satelliteninformationen", "  Astra 19.2E", "  Hotbird 13E", "Favoriten",
     "  Group 1 (1)", "  Group 2 (0)", "  Group 3 (1)", "  Group 4 (0)", "  Group 5 (0)",
     "  Group 6 (0)", "  Group 7 (0)", "  Group 8 (1)"},
    "Sendername",
    "Codiert",
    {"Nein", "Nein", "Ja", "Nein", "Nein"},
    "Sender sortieren",
    "Sendername",
    "Änderungen an demo.bin vor dem Schließen speichern?",
    {"Abbrechen", "Speichern", "Verwerfen"},
    "„/x/a.bin“ kann nicht geschrieben werden: No such file or directory"};

void PrintTo(const Expected& expected, std::ostream* out) {
  *out << expected.locale;
}

// A locale Kestravin has no translation for falls back to English.
Expected French() {
  Expected french = kEnglish;
  french.locale = "fr_FR";
  return french;
}

// The language goes in before the window is built, as the application does it.
class InLanguage {
 protected:
  explicit InLanguage(const char* locale) : language_(QLocale(locale)) {}

  InterfaceLanguage language_;
};

class TranslatedWindowTest : public ::testing::WithParamInterface<Expected>,
                             public InLanguage,
                             public testing::MainWindowTest {
 protected:
  TranslatedWindowTest() : InLanguage(GetParam().locale) {}

  void SetUp() override {
#ifndef KESTRAVIN_TRANSLATIONS_BUILT
    if (GetParam().translated) GTEST_SKIP() << "built without Qt's lupdate and lrelease";
#endif
    MainWindowTest::SetUp();
  }

  int ColumnNamed(const QString& header) {
    const QAbstractItemModel& model = frame.View().Model();
    for (int c = 0; c < model.columnCount(); ++c) {
      if (model.headerData(c, Qt::Horizontal).toString() == header) return c;
    }
    return -1;
  }
};

// The box's text and its details, answered with its escape button.
struct SeenBox {
  QString text;
  QString details;
  QStringList buttons;  // sorted
};

void RecordNextBox(SeenBox& seen) {
  QTimer::singleShot(0, qApp, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen = {box->text(), box->detailedText(), {}};
    for (const QAbstractButton* button : box->buttons())
      seen.buttons << button->text();
    seen.buttons.sort();
    box->reject();
  });
}

TEST_P(TranslatedWindowTest, MenusListsDialogsAndMessagesSpeakTheLocalesLanguage) {
  const Expected& expected = GetParam();
  EXPECT_EQ(language_.Translated(), expected.translated);
  EXPECT_EQ(frame.menuBar()->actions().front()->text(), expected.fileMenu);
  EXPECT_EQ(frame.Action("open")->text(), expected.openAction);

  StoreTemplate();
  frame.StartUp();
  testing::AnswerChecks({expected.userChunk});
  frame.OpenPath(image);
  EXPECT_EQ(NavigatorLabels(), expected.navigator);
  EXPECT_EQ(frame.View().Model().headerData(1, Qt::Horizontal).toString(), expected.nameHeader);
  const int scramble = ColumnNamed(expected.scrambleHeader);
  ASSERT_GE(scramble, 0);
  EXPECT_EQ(Column(scramble), expected.scrambleCells);

  // The sort dialog shows the column in the user's language and hands the core its own name.
  SortDialog sort({"Service Name"});
  EXPECT_EQ(sort.windowTitle(), expected.sortTitle);
  EXPECT_EQ(sort.findChild<QComboBox*>("column")->currentText(), expected.sortColumn);
  EXPECT_EQ(sort.Choice().column, "Service Name");

  QtPrompter prompter;
  SeenBox question, failure;
  RecordNextBox(question);
  EXPECT_EQ(prompter.AskYesNoCancel(SaveQuestion("demo.bin"), kAppTitle, kSaveQuestionWords),
            Answer::Cancel);
  EXPECT_EQ(question.text, expected.saveQuestion);
  EXPECT_EQ(question.buttons, expected.saveButtons);
  RecordNextBox(failure);
  prompter.ShowFailure("Can not open file!",
                       "Cannot write \"/x/a.bin\": No such file or directory");
  EXPECT_EQ(failure.details, expected.failure);
}

INSTANTIATE_TEST_SUITE_P(Locales, TranslatedWindowTest,
                         ::testing::Values(kEnglish, kGerman, French()),
                         [](const auto& info) { return std::string(info.param.locale); });

// The core's composed texts: the words are translated, the names and numbers kept, and
// without a translation every text stays byte for byte what the core wrote.
TEST(CoreText, ComposedTextsKeepTheirNamesAndNumbers) {
  const struct {
    std::string english;
    QString german;
  } cases[] = {
      {"Order Error!", "Fehler in der Reihenfolge!"},
      {"matched 3 of 5; 2 services not in the list",
       "3 von 5 zugeordnet; 2 Sender nicht in der Liste"},
      // A name that is also a word of the table stays a name.
      {"service \"Radio\" (row 2): Video Pid 9000 is outside 0..8191",
       "Sender „Radio“ (Zeile 2): Video-PID 9000 liegt außerhalb von 0..8191"},
      {"The receiver has no chunk 0x00000042!", "Der Receiver hat keinen Bereich 0x00000042!"},
      {"Download finished: default and user database burnt, verified",
       "Senden beendet: Standard- und Benutzerdatenbank geschrieben und geprüft"},
      {"Kestravin", "Kestravin"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CoreText(c.english), QString::fromStdString(c.english)) << c.english;
#ifndef KESTRAVIN_TRANSLATIONS_BUILT
  GTEST_SKIP() << "built without Qt's lupdate and lrelease";
#endif
  const InterfaceLanguage german(QLocale("de_DE"));
  ASSERT_TRUE(german.Translated());
  for (const auto& c : cases)
    EXPECT_EQ(CoreText(c.english), c.german) << c.english;
}

}  // namespace
}  // namespace kestravin
