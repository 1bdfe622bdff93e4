/*
 * Tests converting a channel database into another record template. PreviewConversion reports
 * dropped columns, values that do not fit and values that would be cut, and it writes nothing.
 * ConvertToTemplate writes a default DB file, or, when given an image, that image holding the
 * converted lineup. It refuses a target of the wrong kind before any conversion. The fixture holds
 * a temp dir, a small source lineup, a template narrowed from the fixture header and a recording
 * prompter that keeps messages and hands out queued answers.
 */
#include "document/template_conversion.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "database/lineup_conversion.hpp"
#include "document/channel_document.hpp"
#include "support/database_fixture.hpp"
#include "support/temp_dir.hpp"
#include "template/template_parser.hpp"

namespace kestravin {
namespace {

using testing::BuildUserImage;
using testing::ReadBytes;
using testing::RecordingPrompter;
using testing::SmallLineup;
using testing::TempDir;
using testing::TestDatabase;

// The later layout of the fixtures with room for 11 characters of a service name, so that
// "Das Erste HD" does not fit and "Rai Radio 1" just does.
RecordTemplate NarrowTemplate(const TempDir& dir) {
  std::ifstream in(KESTRAVIN_FIXTURES_DIR "/receiver_next.h");
  std::stringstream text;
  text << in.rdbuf();
  std::string header = text.str();
  const std::string from = "service_name[20]";
  // find restarts from the beginning after each replace. The loop ends because the replacement no
  // longer contains the searched text.
  for (auto at = header.find(from); at != std::string::npos; at = header.find(from))
    header.replace(at, from.size(), "service_name[12]");
  RecordTemplate tmpl;
  RecordingPrompter quiet;
  // ParseTemplate reads from a file, so the edited header is first written into the temp dir. A
  // failed parse fails the test, but the template is still returned.
  EXPECT_TRUE(ParseTemplate(dir.WriteText("narrow.h", header), tmpl, quiet));
  return tmpl;
}

// Negative entries in the order list are skipped. A missing name shows as "?", so a comparison
// still fails visibly.
std::vector<std::string> ServiceNames(ChannelDatabase& db) {
  std::vector<std::string> names;
  for (const int slot : db.AllServicesByOrder()) {
    if (slot >= 0)
      names.push_back(db.ReadColumnByName(NodeKind::Service, slot, "Service Name").value_or("?"));
  }
  return names;
}

class TemplateConversionTest : public ::testing::Test {
 protected:
  TempDir dir;
  TestDatabase source{SmallLineup()};
  RecordTemplate narrow = NarrowTemplate(dir);
  RecordingPrompter prompter;
};

TEST_F(TemplateConversionTest, APreviewSaysWhatIsDroppedAndWhatDoesNotFitAndWritesNothing) {
  // No image is given, so the output is a default DB file. With the last flag false, overlong text
  // is refused rather than cut, which makes the 12-character "Das Erste HD" a misfit.
  const ConversionTarget target{dir.File("next.df2"), {}, false};
  const TemplateConversion preview = PreviewConversion(source.db, narrow, target, prompter);
  EXPECT_EQ(preview.problem, TargetProblem::None);
  EXPECT_EQ(preview.result.dropped, std::vector<std::string>{"Factory (service)"});
  EXPECT_EQ(preview.result.misfits,
            std::vector<std::string>{"service \"Das Erste HD\" SID 10301: Service Name has 12 "
                                     "characters, the new template holds 11"});
  // A misfit keeps the preview from being Ready.
  EXPECT_FALSE(preview.Ready());

  // Converting refuses the same way; nothing is written either time.
  const TemplateConversion refused = ConvertToTemplate(source.db, narrow, target, prompter);
  EXPECT_EQ(refused.result.misfits, preview.result.misfits);
  EXPECT_FALSE(refused.written);
  EXPECT_FALSE(std::filesystem::exists(target.out));
  // The refusal reaches the caller only through the returned value; the prompter shows nothing.
  EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(TemplateConversionTest, WithCutThePreviewSaysWhatIsCutAndTheFileReopensWithTheNewTemplate) {
  // Same target, but the last flag now allows cutting, so the overlong name becomes a cut instead
  // of a misfit.
  const ConversionTarget target{dir.File("next.df2"), {}, true};
  const TemplateConversion preview = PreviewConversion(source.db, narrow, target, prompter);
  ASSERT_TRUE(preview.Ready());
  EXPECT_TRUE(preview.result.misfits.empty());
  EXPECT_EQ(preview.result.cuts,
            std::vector<std::string>{
                "service \"Das Erste HD\" SID 10301: Service Name cut to \"Das Erste H\""});
  // The counts are those of SmallLineup: 2 satellites, 3 transponders and 5 services. The preview
  // still writes no file.
  EXPECT_EQ(ConvertedLine(preview.result), "converted 2 satellites, 3 transponders, 5 services");
  EXPECT_FALSE(std::filesystem::exists(target.out));

  const TemplateConversion converted = ConvertToTemplate(source.db, narrow, target, prompter);
  ASSERT_TRUE(converted.written);
  EXPECT_EQ(ConvertedLine(converted.result), ConvertedLine(preview.result));
  ChannelDocument reopened(prompter);
  // The narrow template is set before opening, so the file is read with the layout it was written
  // in.
  reopened.Database().Template() = narrow;
  ASSERT_EQ(reopened.OpenWithoutRewrite(target.out), OpenedAs::DefaultDbFile);
  EXPECT_EQ(
      ServiceNames(reopened.Database()),
      (std::vector<std::string>{"Das Erste H", "Bayern 3", "Sky Cinema", "Rai 1", "Rai Radio 1"}));
  // The source is read, never changed.
  EXPECT_EQ(ServiceNames(source.db)[0], "Das Erste HD");
}

// The conversion opens the image for its layout alone and drops the document after the save:
// the bytes are still those of the image opened, the lineup converted into it and Save.
TEST_F(TemplateConversionTest, IntoAnImageItWritesWhatOpeningConvertingAndSavingItWrites) {
  // The image is built in the narrow layout and holds only the second entry of SmallLineup.
  const std::string image = dir.Write("new.bin", BuildUserImage(narrow, {SmallLineup()[1]}));
  ChannelDocument opened(prompter);
  opened.Database().Template() = narrow;
  // The reference bytes come from doing the steps by hand: open the image's default chunk, convert
  // the lineup into it, then SaveAs. The queued answers check both chunk boxes and give saved.bin
  // as the file name; SaveAs returns 1 here.
  ASSERT_TRUE(opened.OpenImageDefaultChunk(image));
  ASSERT_TRUE(ConvertLineup(source.db, opened.Database(), true).built);
  prompter.chunkAnswers.push_back(ChunkChoice{true, true});
  prompter.fileAnswers.push_back(dir.File("saved.bin"));
  ASSERT_EQ(opened.SaveAs(), 1);

  // A different output name keeps the two writes apart, so the byte comparison is between
  // independent files.
  const ConversionTarget target{dir.File("converted.bin"), image, true};
  ASSERT_TRUE(ConvertToTemplate(source.db, narrow, target, prompter).written);
  EXPECT_EQ(ReadBytes(target.out), ReadBytes(dir.File("saved.bin")));
  EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(TemplateConversionTest, ATargetOfTheWrongKindIsRefusedBeforeAnythingIsConverted) {
  // new.bin holds plain text, so opening it as an image fails.
  const std::string image = dir.WriteText("new.bin", "not an image");
  struct Case {
    ConversionTarget target;
    TargetProblem problem;
  };
  // A .bin output without an image is not a default DB. With an image given, a .df2 output is
  // refused as NotAnImage, and an output equal to the image as OutIsImage. Only the last case gets
  // as far as opening the image, which fails.
  const std::vector<Case> cases = {
      {{dir.File("next.bin"), {}, true}, TargetProblem::NotADefaultDb},
      {{dir.File("next.df2"), image, true}, TargetProblem::NotAnImage},
      {{image, image, true}, TargetProblem::OutIsImage},
      {{dir.File("next.bin"), image, true}, TargetProblem::ImageNotOpened},
  };
  for (const Case& c : cases) {
    const TemplateConversion conversion = ConvertToTemplate(source.db, narrow, c.target, prompter);
    EXPECT_EQ(conversion.problem, c.problem) << c.target.out;
    EXPECT_FALSE(conversion.written);
    // A refused target converts nothing, so no services are counted.
    EXPECT_EQ(conversion.result.services, 0);
  }
  // No refused case created its output file.
  EXPECT_FALSE(std::filesystem::exists(dir.File("next.bin")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("next.df2")));
  // The image that is not one was said so by the open flow.
  EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"Unrecognized file"});
}

}  // namespace
}  // namespace kestravin
