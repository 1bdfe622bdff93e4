// File > Convert to Another Template…: the preview before anything is written, the cut, and the
// result opened with the new template.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>
#include <string>
#include <vector>

#include "document/template_setup.hpp"
#include "main_window_fixture.hpp"
#include "ui/convert_dialog.hpp"

namespace kestravin {
namespace {

using testing::MainWindowTest;

// The later layout of the fixtures with room for 11 characters of a service name.
std::string NarrowHeader(const testing::TempDir& files) {
  const std::vector<std::uint8_t> bytes =
      testing::ReadBytes(KESTRAVIN_FIXTURES_DIR "/receiver_next.h");
  std::string header(bytes.begin(), bytes.end());
  const std::string from = "service_name[20]";
  for (auto at = header.find(from); at != std::string::npos; at = header.find(from))
    header.replace(at, from.size(), "service_name[12]");
  return files.WriteText("narrow.h", header);
}

TEST_F(MainWindowTest, ConvertPreviewsWhatIsDroppedAndDoesNotFitThenWritesWithCutAndOpensIt) {
  StoreTemplate();
  frame.StartUp();
  frame.show();
  OpenUser();
  // An edit not saved yet: the lineup converted is the one the window shows.
  ChannelDatabase& db = frame.Doc().Database();
  ASSERT_TRUE(db.SetFieldIfChanged(NodeKind::Service, db.AllServicesByOrder()[3], 0, "Rai Uno"));
  const std::string header = NarrowHeader(files);
  const std::string out = files.File("narrow.df2");

  QString refused, cut, converted, question;
  bool convert_enabled = true;
  testing::AnswerInOrder(
      {[&](QWidget* modal) {
         auto* dialog = qobject_cast<ConvertDialog*>(modal);
         ASSERT_NE(dialog, nullptr);
         dialog->HeaderBox()->setText(QString::fromStdString(header));
         dialog->OutBox()->setText(QString::fromStdString(out));
         dialog->PreviewButton()->click();
         refused = dialog->Report()->toPlainText();
         convert_enabled = dialog->ConvertButton()->isEnabled();
         dialog->ConvertButton()->click();  // refused while a name does not fit
         EXPECT_FALSE(std::filesystem::exists(out));
         dialog->CutBox()->click();  // previews again
         cut = dialog->Report()->toPlainText();
         dialog->ConvertButton()->click();
       },
       testing::Press("Yes", &converted),
       testing::Press("Discard", &question),  // the unsaved edit of the file left behind
       testing::Press("OK")});
  frame.Action("convertTemplate")->trigger();

  EXPECT_EQ(refused,
            "Dropped, the new template has no such field (1):\n"
            "  Factory (service)\n"
            "Does not fit (1):\n"
            "  service \"Das Erste HD\" SID 10301: Service Name has 12 characters, the new "
            "template holds 11\n"
            "Nothing is written while a value does not fit. \"Cut names to fit\" cuts the names "
            "that are too long.");
  EXPECT_FALSE(convert_enabled);
  EXPECT_EQ(cut,
            "Dropped, the new template has no such field (1):\n"
            "  Factory (service)\n"
            "Cut to fit (1):\n"
            "  service \"Das Erste HD\" SID 10301: Service Name cut to \"Das Erste H\"\n"
            "Convert writes 2 satellites, 3 transponders, 5 services.");
  EXPECT_EQ(converted, "converted 2 satellites, 3 transponders, 5 services");
  EXPECT_EQ(question, "Save the changes to flash.bin before closing?");

  // Open with the new template: its columns, the cut name, the unsaved edit.
  EXPECT_EQ(frame.windowTitle(), "Kestravin - narrow.df2[*]");
  EXPECT_EQ(Column(1),
            QStringList({"Das Erste H", "Bayern 3", "Sky Cinema", "Rai Uno", "Rai Radio 1"}));
  RecordTemplate narrow;
  testing::RecordingPrompter quiet;
  std::string reason;
  ASSERT_TRUE(ReadTemplateHeader(header, narrow, quiet, reason));
  EXPECT_EQ(frame.Doc().Database().Template(), narrow);
}

}  // namespace
}  // namespace kestravin
