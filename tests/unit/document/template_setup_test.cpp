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
  void SetUp() override { ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1); }

  TempDir config;
  RecordingPrompter prompter;
  RecordTemplate tmpl;
};

TEST_F(TemplateSetupTest, TheFirstStartAsksOnceAndLaterStartsDoNot) {
  prompter.answers.push_back(true);
  prompter.fileAnswers.push_back(KESTRAVIN_SAMPLE_TEMPLATE);
  ASSERT_TRUE(SetUpTemplate(tmpl, prompter));
  EXPECT_EQ(prompter.questions.size(), 1u);
  EXPECT_EQ(prompter.questions[0].text, "Load Template ?");
  EXPECT_EQ(prompter.fileFilters, std::vector<std::string>{"Template File(*.h)"});
  EXPECT_EQ(prompter.Texts(),
            (std::vector<std::string>{MissingTemplateText(CompiledTemplateWritePath()),
                                      "Save template ok."}));
  EXPECT_TRUE(tmpl.Usable());

  RecordingPrompter later;
  RecordTemplate again;
  ASSERT_TRUE(SetUpTemplate(again, later));
  EXPECT_TRUE(later.questions.empty());
  EXPECT_TRUE(later.messages.empty());
  EXPECT_EQ(again, tmpl);
}

TEST_F(TemplateSetupTest, NoLeavesTheEditorWithoutTemplate) {
  prompter.answers.push_back(false);
  EXPECT_FALSE(SetUpTemplate(tmpl, prompter));
  EXPECT_FALSE(tmpl.Usable());
  EXPECT_FALSE(std::filesystem::exists(CompiledTemplateWritePath()));

  std::filesystem::create_directories(ConfigFolder());
  config.WriteText("Kestravin/script.ini", "");  // an empty copy loads, and holds nothing
  RecordingPrompter empty;
  EXPECT_TRUE(SetUpTemplate(tmpl, empty));
  EXPECT_FALSE(tmpl.Usable());
}

TEST_F(TemplateSetupTest, AHeaderThatDoesNotParseIsNotKept) {
  prompter.answers.push_back(true);
  prompter.fileAnswers.push_back(config.WriteText("bad.h", "struct nothing;"));
  EXPECT_FALSE(SetUpTemplate(tmpl, prompter));
  EXPECT_EQ(prompter.Texts().back(), "ParseTemplate failed!");
  EXPECT_EQ(prompter.messages.back().cause,
            "bad.h: no structure body after the marker /*#tp_node@*/");
  EXPECT_FALSE(std::filesystem::exists(CompiledTemplateWritePath()));

  // A template in use stays whole when another header does not parse.
  RecordTemplate loaded;
  std::string reason;
  ASSERT_TRUE(ReadTemplateHeader(KESTRAVIN_SAMPLE_TEMPLATE, loaded, prompter, reason));
  const RecordTemplate before = loaded;
  EXPECT_FALSE(ReadTemplateHeader(config.File("bad.h"), loaded, prompter, reason));
  EXPECT_EQ(loaded, before);

  RecordingPrompter cancel;
  cancel.answers.push_back(true);
  EXPECT_FALSE(SetUpTemplate(tmpl, cancel));  // Cancel in the file dialog
}

}  // namespace
}  // namespace kestravin
