/*
 * Covers the compiled template format, its save and load round trip, and how loading handles
 * damaged input. Each section holds a 2-byte little-endian marker length, the marker text, and a
 * 2-byte field count. After these comes one record per field: a 2-byte name length, the name, then
 * 28 bytes of numbers. Loading fills the layout named by each known marker and skips sections with
 * unknown markers. It keeps the sections completed before any damage, and it reports user-facing
 * failures through the prompter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_prompter.hpp"
#include "support/temp_dir.hpp"
#include "template/compiled_template.hpp"
#include "template/template_parser.hpp"
#include "template_fixture.hpp"

namespace kestravin {
namespace {

using testing::ReadBytes;
using testing::RecordingPrompter;
using testing::TempDir;

// EXPECT_TRUE is used rather than ASSERT_TRUE because gtest's ASSERT macros can only be used in
// functions returning void.
RecordTemplate Sample() {
  RecordingPrompter prompter;
  RecordTemplate tmpl;
  EXPECT_TRUE(ParseTemplate(KESTRAVIN_SAMPLE_TEMPLATE, tmpl, prompter));
  return tmpl;
}

TEST(CompiledTemplate, ASectionIsMarkerCountAndFieldRecords) {
  RecordingPrompter prompter;
  RecordTemplate tmpl;
  ASSERT_TRUE(ParseTemplateText(
      testing::TemplateText("UINT16 sat_id /*#pos:1@*/; UINT16 Transponder /*#pos:2@*/;"
                            " UINT32 frq /*#pos:3@*/",
                            "UINT32 s /*#pos:1@*/", "UINT32 p /*#pos:1@*/", "UINT32 q"),
      tmpl, prompter));
  const std::vector<std::uint8_t> bytes = CompileTemplate(tmpl);
  const std::size_t first = 2 + 13 + 2 + (2 + 6 + 28) + (2 + 11 + 28) + (2 + 3 + 28);
  ASSERT_GT(bytes.size(), first);
  EXPECT_EQ(std::string(bytes.begin() + 2, bytes.begin() + 15), "/*#tp_node@*/");
  // This is the low byte of the marker length 13; the high byte is 0.
  EXPECT_EQ(bytes[0], 13);
  EXPECT_EQ(bytes[15], 3);  // field count, little-endian
  // The next section starts right after the third field record.
  EXPECT_EQ(bytes[first], 14);
  EXPECT_EQ(std::string(bytes.begin() + first + 2, bytes.begin() + first + 16), "/*#sat_node@*/");
  // "frq": pos 3, unitWidth 32, wordIndex 1, stored little-endian after valueKind and masked.
  const std::size_t frq = first - 28;
  // frq points at the start of the last record's 28 numeric bytes, so pos lies at offset 8,
  // unitWidth at 12 and wordIndex at 24.
  EXPECT_EQ(bytes[frq + 8], 3);
  EXPECT_EQ(bytes[frq + 12], 32);
  EXPECT_EQ(bytes[frq + 24], 1);
}

TEST(CompiledTemplate, SavingAndLoadingGivesTheSameLayouts) {
  TempDir dir;
  RecordingPrompter prompter;
  const RecordTemplate sample = Sample();
  ASSERT_TRUE(SaveCompiledTemplate(dir.File("script.ini"), sample, prompter));
  // A successful save reports exactly one message.
  EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"Save template ok."});
  RecordTemplate loaded;
  ASSERT_TRUE(LoadCompiledTemplate(dir.File("script.ini"), loaded, prompter));
  EXPECT_EQ(loaded, sample);
}

TEST(CompiledTemplate, AMissingLayoutIsNotSaved) {
  TempDir dir;
  RecordingPrompter prompter;
  RecordTemplate tmpl = Sample();
  tmpl.ClearLayout(NodeKind::Satellite);
  // With the satellite layout cleared, the save is refused with a message, and no bytes can be
  // read back from the path.
  EXPECT_FALSE(SaveCompiledTemplate(dir.File("script.ini"), tmpl, prompter));
  EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"Template doesn't exist!"});
  EXPECT_TRUE(ReadBytes(dir.File("script.ini")).empty());

  // Without default-service layout the file has three sections and loads as such.
  tmpl = Sample();
  tmpl.ClearLayout(NodeKind::DefaultService);
  ASSERT_TRUE(SaveCompiledTemplate(dir.File("script.ini"), tmpl, prompter));
  RecordTemplate loaded;
  ASSERT_TRUE(LoadCompiledTemplate(dir.File("script.ini"), loaded, prompter));
  EXPECT_EQ(loaded, tmpl);
}

TEST(CompiledTemplate, AFileThatCannotBeWrittenFailsWithoutAMessage) {
  RecordingPrompter prompter;
  std::string reason;
  // A write failure gives no prompter message; the path appears only in the reason string.
  EXPECT_FALSE(SaveCompiledTemplate("/nonexistent/dir/script.ini", Sample(), prompter, &reason));
  EXPECT_TRUE(prompter.messages.empty());
  EXPECT_NE(reason.find("/nonexistent/dir/script.ini"), std::string::npos);
}

TEST(CompiledTemplate, LoadingNothingSaysWhy) {
  RecordingPrompter prompter;
  RecordTemplate tmpl = Sample();
  // An empty path and a missing file each give one message in that order. The template passed in
  // is left as it was.
  EXPECT_FALSE(LoadCompiledTemplate("", tmpl, prompter));
  EXPECT_FALSE(LoadCompiledTemplate("/nonexistent/script.ini", tmpl, prompter));
  EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{"script path is empty",
                                                        "\"/nonexistent/script.ini\" not exist"}));
  EXPECT_EQ(tmpl, Sample());
}

// Damage at any byte keeps the sections that were complete before it.
TEST(CompiledTemplate, ADamagedFileKeepsTheSectionsReadBeforeTheDamage) {
  const RecordTemplate sample = Sample();
  const std::vector<std::uint8_t> bytes = CompileTemplate(sample);
  // tp_end is the offset just past the last transponder field record, computed the same way as in
  // the first test.
  const std::size_t tp_end = 2 + 13 + 2 + [&] {
    std::size_t n = 0;
    for (const FieldDef& f : sample.Layout(NodeKind::Transponder)->fields)
      n += 2 + f.name.size() + 28;
    return n;
  }();

  // The cuts fall one byte short of the transponder section, exactly at its end, just after it,
  // and 40 bytes in, inside the satellite section.
  for (std::size_t cut : {tp_end - 1, tp_end, tp_end + 1, tp_end + 40}) {
    RecordTemplate loaded = sample;
    LoadCompiledTemplateBytes(std::span(bytes).first(cut), loaded);
    // loaded starts as a copy of sample, so an empty transponder layout shows that the load
    // cleared it before the section proved incomplete.
    EXPECT_EQ(*loaded.Layout(NodeKind::Transponder),
              cut >= tp_end ? *sample.Layout(NodeKind::Transponder) : NodeLayout{})
        << cut;
    EXPECT_TRUE(loaded.Layout(NodeKind::Satellite)->fields.empty()) << cut;
    EXPECT_TRUE(loaded.Layout(NodeKind::Service)->fields.empty()) << cut;
    // The default-service layout is not cleared by a load; it stays from before.
    EXPECT_EQ(*loaded.Layout(NodeKind::DefaultService), *sample.Layout(NodeKind::DefaultService))
        << cut;
  }
  // Cut inside the last section: the first three stand, the unfinished one is discarded.
  RecordTemplate almost;
  // Only the final byte is missing, which leaves the default-service section unfinished.
  LoadCompiledTemplateBytes(std::span(bytes).first(bytes.size() - 1), almost);
  for (const NodeKind kind : kTableKinds)
    EXPECT_EQ(*almost.Layout(kind), *sample.Layout(kind));
  // almost started empty and its only unfinished section was not kept, so this layout stays empty.
  EXPECT_TRUE(almost.Layout(NodeKind::DefaultService)->fields.empty());

  std::vector<std::uint8_t> bad_length = bytes;
  // The two zeroed bytes are the satellite section's marker length.
  bad_length[tp_end] = 0;  // a marker length of 0 ends the reading
  bad_length[tp_end + 1] = 0;
  RecordTemplate loaded;
  LoadCompiledTemplateBytes(bad_length, loaded);
  EXPECT_EQ(*loaded.Layout(NodeKind::Transponder), *sample.Layout(NodeKind::Transponder));
  EXPECT_TRUE(loaded.Layout(NodeKind::Satellite)->fields.empty());
}

TEST(CompiledTemplate, SectionsWithAnotherMarkerAreSkipped) {
  const RecordTemplate sample = Sample();
  std::vector<std::uint8_t> bytes = {5, 0, '/', '*', '#', 'x', '/', 1, 0, 1, 0, 'z'};
  bytes.resize(bytes.size() + 28, 0);
  const std::vector<std::uint8_t> rest = CompileTemplate(sample);
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  RecordTemplate loaded;
  LoadCompiledTemplateBytes(bytes, loaded);
  // The unknown section is skipped whole, and the compiled sections after it load exactly as
  // sample.
  EXPECT_EQ(loaded, sample);
}

}  // namespace
}  // namespace kestravin
