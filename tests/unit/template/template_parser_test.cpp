#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_prompter.hpp"
#include "support/temp_dir.hpp"
#include "template/template_parser.hpp"
#include "template/template_text.hpp"
#include "template_fixture.hpp"

namespace kestravin {
namespace {

using testing::RecordingPrompter;
using testing::SmallTemplateText;
using testing::TemplateText;

// Expects success but returns the FieldDef either way, so a failing case still reaches the
// caller's comparison.
FieldDef Parse(const std::string& statement, RecordingPrompter& prompter) {
  FieldDef f;
  EXPECT_TRUE(ParseStatement(statement, f, prompter)) << statement;
  return f;
}

// Expected values read as name, value kind, masked flag, position, unit width and total width,
// with -1 for no position.
struct StatementCase {
  const char* statement;
  FieldDef expected;  // bit placement is not part of a single statement
};

class ParseStatementTest : public ::testing::TestWithParam<StatementCase> {};

TEST_P(ParseStatementTest, DeclaresTheField) {
  RecordingPrompter prompter;
  EXPECT_EQ(Parse(GetParam().statement, prompter), GetParam().expected);
  EXPECT_TRUE(prompter.messages.empty());
}

constexpr std::int32_t kNumber = 0, kString = 1, kArray = 2;

// Among these: a hex position is read, -1 is stored as 0, a later pos replaces an earlier one, and
// unknown items are skipped. type:string wins over bool, '|' inside braces or quotes stays in the
// name, and an empty name: keeps the earlier name. Once a name holds "//", the rest of the
// annotation joins it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseStatementTest,
    ::testing::Values(
        StatementCase{"UINT32 a:4 /*#name:Alpha|pos:1@*/", {"Alpha", kNumber, 0, 1, 4, 4}},
        // The only ':' lies inside the annotation: no bit-field.
        StatementCase{"UINT32 b /*#name:Beta@*/", {"Beta", kNumber, 0, -1, 32, 32}},
        StatementCase{"char label[8] /*#type:string@*/", {"label", kString, 0, -1, 8, 64}},
        StatementCase{"UINT16 pids[4]", {"pids", kArray, 0, -1, 16, 64}},
        StatementCase{"UINT16 pids [4]", {"pids", kArray, 0, -1, 16, 64}},
        StatementCase{"UINT8 x /*#pos:0x0A|masked:1@*/", {"x", kNumber, 1, 10, 8, 8}},
        StatementCase{"UINT8 x /*#pos:-1@*/", {"x", kNumber, 0, 0, 8, 8}},
        StatementCase{"unsigned short port /*#pos:3@*/", {"port", kNumber, 0, 3, 16, 16}},
        StatementCase{"unsigned char flags:3", {"flags", kNumber, 0, -1, 3, 3}},
        StatementCase{"UINT32 lnb_type:2 /*#name:LNB Type|pos:3@*/",
                      {"LNB Type", kNumber, 0, 3, 2, 2}},
        StatementCase{"UINT8 f /*#type:bool|type:string|type:bool@*/", {"f", kString, 0, -1, 8, 8}},
        StatementCase{"UINT8 f /*#name:a//b|pos:2@*/", {"a//b|pos:2", kNumber, 0, -1, 8, 8}},
        StatementCase{"UINT8 f /*#pos:2|name:a//b@*/", {"a//b", kNumber, 0, 2, 8, 8}},
        StatementCase{"UINT8 f /*#name:{a|b}|pos:4@*/", {"{a|b}", kNumber, 0, 4, 8, 8}},
        StatementCase{"UINT8 f /*#name:\"a|b\"|pos:4|name:@*/", {"\"a|b\"", kNumber, 0, 4, 8, 8}},
        StatementCase{"UINT8 f /*#unknown:1|pos:5|pos:6@*/", {"f", kNumber, 0, 6, 8, 8}}));

// Zero bit widths, in decimal or hex, unknown types, a type with no name, an unclosed bracket and
// an empty statement all fail.
TEST(ParseStatement, RejectsWhatCannotDeclareAField) {
  for (const char* statement : {"UINT8 flags:0", "float f", "UINT8", "UINT8 a[4", "",
                                "unsigned double d", "UINT32 a:0x0 /*#pos:1@*/"}) {
    RecordingPrompter prompter;
    FieldDef f;
    EXPECT_FALSE(ParseStatement(statement, f, prompter)) << statement;
  }
}

// An empty item, or one with no ':' or no key, stops the annotation: the prompter gets the unread
// rest plus " error", the statement still parses, and only earlier items apply.
TEST(ParseStatement, MalformedAnnotationItemsShowTheRestAndKeepWhatWasRead) {
  struct Case {
    const char* statement;
    const char* message;
    std::int32_t pos;
  };
  for (const Case& c : {Case{"UINT8 f /*#pos:3|oops|pos:4@*/", "oops|pos:4 error", 3},
                        Case{"UINT8 f /*#pos:3|@*/", " error", 3},
                        Case{"UINT8 f /*#:5|pos:4@*/", ":5|pos:4 error", -1},
                        Case{"UINT8 f /*#pos:2||pos:4@*/", "|pos:4 error", 2}}) {
    RecordingPrompter prompter;
    const FieldDef f = Parse(c.statement, prompter);
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{c.message}) << c.statement;
    EXPECT_EQ(f.pos, c.pos) << c.statement;
  }
}

// a, b and c fill word 0 (b from bit 8, c from bit 24), so d opens word 1 at bit 0 and e takes its
// other 28 bits, giving 8 bytes. Column k names the field at position k+1, and holds -1 where no
// field has that position.
TEST(ParseTemplate, PacksFieldsBitAfterBitAndBuildsColumns) {
  RecordingPrompter prompter;
  RecordTemplate tmpl;
  const std::string text = TemplateText(
      "UINT8 a /*#pos:3@*/; UINT16 b /*#pos:1@*/; UINT8 c /*#pos:3@*/; UINT32 d:4 /*#pos:2@*/;"
      " UINT32 e:28 /*#pos:5@*/",
      "UINT32 s /*#pos:1@*/", "UINT32 p /*#pos:1@*/", "UINT32 q");
  ASSERT_TRUE(ParseTemplateText(text, tmpl, prompter));
  const NodeLayout& tp = *tmpl.Layout(NodeKind::Transponder);
  ASSERT_EQ(tp.FieldCount(), 5);
  EXPECT_EQ(tp.fields[1].wordIndex, 0);
  EXPECT_EQ(tp.fields[1].bitOffset, 8);  // a UINT16 right after a UINT8
  EXPECT_EQ(tp.fields[3].bitOffset, 0);
  EXPECT_EQ(tp.fields[3].wordIndex, 1);
  EXPECT_EQ(tp.fields[4].bitOffset, 4);
  EXPECT_EQ(tp.RecordSize(), 8);
  // Columns 1, 2, 3 (the later field with position 3 wins), then a gap before 5.
  EXPECT_EQ(tp.columns, (std::vector<int>{1, 3, 2, -1, 4, -1}));
  // The default-service body has no positions, so it has no columns.
  EXPECT_EQ(tmpl.Layout(NodeKind::DefaultService)->columns, std::vector<int>{});
}

// Twelve bits are no whole byte, so the transponder size is 0 and the template is unusable; the
// one-byte satellite body still measures 1.
TEST(ParseTemplate, ARecordSizeOfPartBytesIsZero) {
  RecordingPrompter prompter;
  RecordTemplate tmpl;
  ASSERT_TRUE(ParseTemplateText(TemplateText("UINT32 a:12 /*#pos:1@*/", "UINT8 s /*#pos:1@*/",
                                             "UINT8 p /*#pos:1@*/", "UINT8 q"),
                                tmpl, prompter));
  EXPECT_EQ(tmpl.RecordSize(NodeKind::Transponder), 0);
  EXPECT_EQ(tmpl.RecordSize(NodeKind::Satellite), 1);
  EXPECT_FALSE(tmpl.Usable());
}

// Each bad text must fail with a reason and leave tmpl equal to the copy taken before: no
// positioned field, a zero width, text between marker and brace, no final brace, a missing marker,
// a body with no statement and an unknown type.
TEST(ParseTemplate, AFailedParseKeepsThePreviousTemplateWhole) {
  const std::string good = SmallTemplateText();
  const std::string no_columns =
      TemplateText("UINT16 a", "UINT16 s /*#pos:1@*/", "UINT16 p /*#pos:1@*/", "UINT16 q");
  const std::string zero_width =
      TemplateText("UINT16 a /*#pos:1@*/", "UINT16 s /*#pos:1@*/", "UINT8 flags:0", "UINT16 q");
  std::string far_brace = good;
  far_brace.replace(far_brace.find("/*#sat_node@*/ {"), 16, "/*#sat_node@*/ x {");
  std::string no_close = good;
  no_close.erase(no_close.rfind('}'));
  std::string no_marker = good;
  no_marker.replace(no_marker.find("def_prog"), 8, "xxx_prog");
  const std::string empty_body =
      TemplateText("UINT16 a /*#pos:1@*/", "UINT16 s /*#pos:1@*/", "UINT16 p /*#pos:1@*/", "");
  const std::string unknown_type = TemplateText("UINT16 a /*#pos:1@*/", "float s /*#pos:1@*/",
                                                "UINT16 p /*#pos:1@*/", "UINT8 q");

  RecordingPrompter prompter;
  RecordTemplate tmpl;
  ASSERT_TRUE(ParseTemplateText(good, tmpl, prompter));
  const RecordTemplate before = tmpl;
  for (const std::string& bad :
       {no_columns, zero_width, far_brace, no_close, no_marker, empty_body, unknown_type}) {
    std::string reason;
    EXPECT_FALSE(ParseTemplateText(bad, tmpl, prompter, &reason)) << bad;
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(tmpl, before);
  }
}

TEST(ParseTemplate, TheBraceMayFollowTheMarkerAfterOneCharacter) {
  RecordingPrompter prompter;
  RecordTemplate tmpl;
  std::string text = SmallTemplateText();
  text.replace(text.find("/*#sat_node@*/ {"), 16, "/*#sat_node@*/\n;x{");
  EXPECT_TRUE(ParseTemplateText(text, tmpl, prompter));
}

// Comments go, annotations and quoted text stay, and a newline is appended; a block comment takes
// its own newlines with it.
TEST(CleanTemplateText, CutsCommentsButKeepsMarkersAnnotationsAndQuotedText) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c : {
           Case{"a; // note\nb;", "a; \nb;\n"}, Case{"a /* x */ b", "a  b\n"},
           Case{"a /*# keep // this @*/ b // cut", "a /*# keep // this @*/ b \n"},
           Case{"s = \"// no cut\"; // cut", "s = \"// no cut\"; \n"},
           Case{"/* one\n// inside\n*/ z", " z\n"},
           Case{"/* \" */ \" */ y", " y\n"},  // a quote inside a comment protects its end
           Case{"a /*@*/ b */ c", "a  c\n"},  // "@*/" does not end a plain comment
       }) {
    EXPECT_EQ(CleanTemplateText(c.in), c.out) << c.in;
  }
}

// The sample must parse silently, with the service layout mapping columns 0 to 13 to these names
// in order and nothing at column 14.
TEST(ParseTemplate, TheSampleTemplateDeclaresWhatTheEditorLooksUp) {
  RecordingPrompter prompter;
  RecordTemplate tmpl;
  std::string reason;
  ASSERT_TRUE(ParseTemplate(KESTRAVIN_SAMPLE_TEMPLATE, tmpl, prompter, &reason)) << reason;
  EXPECT_TRUE(prompter.messages.empty());
  EXPECT_EQ(tmpl.RecordSize(NodeKind::Transponder), 12);
  EXPECT_EQ(tmpl.RecordSize(NodeKind::Satellite), 48);
  EXPECT_EQ(tmpl.RecordSize(NodeKind::Service), 56);
  EXPECT_EQ(tmpl.RecordSize(NodeKind::DefaultService), 48);
  const NodeLayout& prog = *tmpl.Layout(NodeKind::Service);
  const std::vector<std::string> columns = {
      "Service Name", "Service Type", "Service ID", "Video Pid",       "Audio Pid1",
      "Audio Pid2",   "Audio Pid3",   "PCR Pid",    "Favorite Groups", "Scramble",
      "Transponder",  "Factory",      "sat_id",     "audio_count"};
  for (std::size_t k = 0; k < columns.size(); ++k) {
    ASSERT_NE(prog.ColumnField(static_cast<int>(k)), nullptr) << k;
    EXPECT_EQ(prog.ColumnField(static_cast<int>(k))->name, columns[k]);
  }
  EXPECT_EQ(prog.ColumnField(static_cast<int>(columns.size())), nullptr);
  // Every Number stays inside one 32-bit word.
  for (const NodeKind kind : kNodeKinds) {
    for (const FieldDef& f : tmpl.Layout(kind)->fields) {
      if (f.valueKind == 0) {
        EXPECT_LE(f.bitOffset + f.unitWidth, 32) << f.name;
      }
    }
  }
}

TEST(ParseTemplate, AMissingFileFails) {
  RecordingPrompter prompter;
  RecordTemplate tmpl;
  std::string reason;
  // An empty path fails too; the reason given for a missing file names its path.
  EXPECT_FALSE(ParseTemplate("", tmpl, prompter, &reason));
  EXPECT_FALSE(ParseTemplate("/nonexistent/receiver.h", tmpl, prompter, &reason));
  EXPECT_NE(reason.find("/nonexistent/receiver.h"), std::string::npos);
}

}  // namespace
}  // namespace kestravin
