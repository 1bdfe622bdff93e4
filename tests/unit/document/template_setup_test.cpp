/*
 * Tests the start-up flow that loads a stored compiled template from the config folder. When no
 * copy is stored, it asks one cancellable question: Yes keeps the bundled header, No opens a
 * chooser for a header file, and Cancel quits. A copy that exists but cannot be read is reported
 * before the question. Each test points XDG_CONFIG_HOME at a fresh temp dir, so the stored copy is
 * there only when a test puts it there.
 */
#include "document/template_setup.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/config_paths.hpp"
#include "support/recording_prompter.hpp"
#include "support/temp_dir.hpp"
#include "template/compiled_template.hpp"

namespace kestravin {
namespace {

using testing::RecordingPrompter;
using testing::TempDir;

class TemplateSetupTest : public ::testing::Test {
 protected:
  // The overwrite argument 1 replaces any value already set. SetUp runs after the members are
  // built, so the config dir already exists.
  void SetUp() override { ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1); }

  TempDir config;
  RecordingPrompter prompter;
  RecordTemplate tmpl;
};

// One question and nothing else: the bundled header is compiled and kept without a chooser
// or a confirmation, and a later start asks nothing.
TEST_F(TemplateSetupTest, TheFirstStartAsksOnceAndLaterStartsDoNot) {
  prompter.cancellableAnswers.push_back(Answer::Yes);
  ASSERT_EQ(SetUpTemplate(tmpl, prompter), TemplateStart::Loaded);
  ASSERT_EQ(prompter.questions.size(), 1u);
  EXPECT_EQ(prompter.questions[0].text, kFirstStartQuestion);
  EXPECT_TRUE(prompter.fileFilters.empty());
  EXPECT_TRUE(prompter.messages.empty());
  EXPECT_TRUE(tmpl.Usable());

  // A fresh prompter and template stand for a later start that reads the copy the first start
  // stored.
  RecordingPrompter later;
  RecordTemplate again;
  ASSERT_EQ(SetUpTemplate(again, later), TemplateStart::Loaded);
  EXPECT_TRUE(later.questions.empty());
  EXPECT_TRUE(later.messages.empty());
  EXPECT_EQ(again, tmpl);
}

TEST_F(TemplateSetupTest, ChooseAnotherOpensTheChooserAndQuitLoadsNothing) {
  prompter.cancellableAnswers = {Answer::No};
  // The chooser's answer is the sample header. Keeping it reports "Save template ok." and writes
  // the compiled copy.
  prompter.fileAnswers.push_back(KESTRAVIN_SAMPLE_TEMPLATE);
  ASSERT_EQ(SetUpTemplate(tmpl, prompter), TemplateStart::Loaded);
  EXPECT_EQ(prompter.fileFilters, std::vector<std::string>{"Template File(*.h)"});
  EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"Save template ok."});
  EXPECT_TRUE(std::filesystem::exists(CompiledTemplateWritePath()));

  // Removing the copy brings the question back. Cancel then returns Quit, leaves the template
  // unusable and writes nothing.
  std::filesystem::remove(CompiledTemplateWritePath());
  RecordingPrompter quit;
  quit.cancellableAnswers = {Answer::Cancel};
  RecordTemplate none;
  EXPECT_EQ(SetUpTemplate(none, quit), TemplateStart::Quit);
  EXPECT_FALSE(none.Usable());
  EXPECT_TRUE(quit.messages.empty());
  EXPECT_FALSE(std::filesystem::exists(CompiledTemplateWritePath()));

  std::filesystem::create_directories(ConfigFolder());
  config.WriteText("Kestravin/script.ini", "");  // an empty copy loads, and holds nothing
  RecordingPrompter empty;
  // Because a copy exists, no question is asked, even though the template stays unusable.
  EXPECT_EQ(SetUpTemplate(none, empty), TemplateStart::Loaded);
  EXPECT_FALSE(none.Usable());
  EXPECT_TRUE(empty.questions.empty());
}

// A copy that is there but cannot be read is a fault worth telling before the question.
TEST_F(TemplateSetupTest, AStoredCopyThatCannotBeReadSaysWhyFirst) {
  // A directory at the copy's path exists but cannot be read as a file. It gets one message, and
  // the question is still asked once.
  std::filesystem::create_directories(CompiledTemplateWritePath());
  prompter.cancellableAnswers = {Answer::Cancel};
  EXPECT_EQ(SetUpTemplate(tmpl, prompter), TemplateStart::Quit);
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text, MissingTemplateText(CompiledTemplateWritePath()));
  EXPECT_EQ(prompter.questions.size(), 1u);
}

TEST_F(TemplateSetupTest, AHeaderThatDoesNotParseIsNotKept) {
  prompter.cancellableAnswers = {Answer::No};
  // bad.h has no marked structure, so parsing fails with a cause naming the missing tp_node
  // marker, and nothing is stored.
  prompter.fileAnswers.push_back(config.WriteText("bad.h", "struct nothing;"));
  EXPECT_EQ(SetUpTemplate(tmpl, prompter), TemplateStart::WithoutTemplate);
  EXPECT_EQ(prompter.Texts().back(), "ParseTemplate failed!");
  EXPECT_EQ(prompter.messages.back().cause,
            "bad.h: no structure body after the marker /*#tp_node@*/");
  EXPECT_FALSE(std::filesystem::exists(CompiledTemplateWritePath()));

  // A template in use stays whole when another header does not parse.
  RecordTemplate loaded;
  std::string reason;
  ASSERT_TRUE(ReadTemplateHeader(KESTRAVIN_SAMPLE_TEMPLATE, loaded, prompter, reason));
  // The failing read reuses the same template object, so equality with the copy shows it was not
  // partly overwritten.
  const RecordTemplate before = loaded;
  EXPECT_FALSE(ReadTemplateHeader(config.File("bad.h"), loaded, prompter, reason));
  EXPECT_EQ(loaded, before);

  RecordingPrompter cancel;
  // No file answer is queued, so the chooser returns nothing after No.
  cancel.cancellableAnswers = {Answer::No};
  EXPECT_EQ(SetUpTemplate(tmpl, cancel), TemplateStart::WithoutTemplate);  // chooser cancelled
}

}  // namespace
}  // namespace kestravin
