#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "support/recording_prompter.hpp"
#include "support/utf.hpp"
#include "template/field_access.hpp"
#include "template/field_codec.hpp"
#include "template/parse_number.hpp"
#include "template/template_parser.hpp"
#include "template_fixture.hpp"

namespace kestravin {
namespace {

using testing::RecordingPrompter;

constexpr NodeKind kTp = NodeKind::Transponder, kSat = NodeKind::Satellite;
// Transponder columns of the fixture template.
constexpr int kTwoBits = 0, kBytes = 1, kWhole = 2, kName = 3, kWide = 4;
constexpr int kRecord = 36;

class FieldAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string text = testing::TemplateText(
        "UINT32 pad; UINT32 spare:30; UINT32 two:2 /*#pos:1@*/; UINT8 bytes[4] /*#pos:2@*/;"
        " UINT32 whole /*#pos:3@*/; UINT16 name[8] /*#type:string|pos:4@*/;"
        " UINT16 wide[2] /*#pos:5@*/",
        "UINT16 sat_id /*#pos:1@*/; UINT16 a /*#pos:2@*/; UINT16 b /*#pos:4@*/",
        "UINT32 p /*#pos:1@*/", "UINT32 q");
    ASSERT_TRUE(ParseTemplateText(text, tmpl_, prompter_));
    ASSERT_EQ(tmpl_.RecordSize(kTp), kRecord);
    // Slot 0 at offset 4, slot 1 free, slot 2 too close to the end of the area.
    area_.bytes.assign(4 + kRecord + 20, 0);
    area_.tables[KindIndex(kTp)].offsets = {4, kFreeSlot, 4 + kRecord};
    area_.tables[KindIndex(kTp)].usedCount = 2;
  }

  std::uint8_t* Record() { return area_.bytes.data() + 4; }

  RecordingPrompter prompter_;
  RecordTemplate tmpl_;
  RecordArea area_;
  FieldAccess access_{tmpl_, area_, prompter_};
};

TEST_F(FieldAccessTest, ABitFieldKeepsTheOtherBitsOfItsWord) {
  Record()[7] = 0xC0;
  Record()[4] = 0x5A;
  EXPECT_EQ(access_.ReadColumn(kTp, 0, kTwoBits), "3");
  ASSERT_TRUE(access_.WriteField(kTp, 0, FieldList::Columns, kTwoBits, "1"));
  EXPECT_EQ(Record()[7], 0x40);
  EXPECT_EQ(Record()[4], 0x5A);
  ASSERT_TRUE(access_.WriteField(kTp, 0, FieldList::Columns, kTwoBits, "6"));  // masked to 2 bits
  EXPECT_EQ(access_.ReadColumn(kTp, 0, kTwoBits), "2");
}

TEST_F(FieldAccessTest, AWholeWordIsSignedAndTextHasNoSign) {
  struct Case {
    const char* written;
    std::vector<std::uint8_t> bytes;
    const char* read;
  };
  for (const Case& c : {Case{"0xffffffff", {0xFF, 0xFF, 0xFF, 0xFF}, "-1"},
                        Case{"-1", {0, 0, 0, 0}, "0"}, Case{"12ab", {0x1F, 0x05, 0, 0}, "1311"},
                        Case{"0x12345678", {0x78, 0x56, 0x34, 0x12}, "305419896"}}) {
    ASSERT_TRUE(access_.WriteField(kTp, 0, FieldList::Columns, kWhole, c.written));
    EXPECT_EQ(std::vector<std::uint8_t>(Record() + 12, Record() + 16), c.bytes) << c.written;
    EXPECT_EQ(access_.ReadColumn(kTp, 0, kWhole), c.read) << c.written;
  }
}

TEST_F(FieldAccessTest, StringsAreUtf16HighByteFirstAndKeepAFinalZeroUnit) {
  const std::uint8_t ab[] = {0x00, 0x41, 0x00, 0x42, 0x00, 0x00, 0x00, 0x43};
  std::copy(std::begin(ab), std::end(ab), Record() + 16);
  EXPECT_EQ(access_.ReadColumn(kTp, 0, kName), "AB");

  ASSERT_TRUE(access_.WriteField(kTp, 0, FieldList::Columns, kName, "ABCDEFGHIJ"));
  const std::vector<std::uint8_t> field(Record() + 16, Record() + 32);
  EXPECT_EQ(field, (std::vector<std::uint8_t>{0, 'A', 0, 'B', 0, 'C', 0, 'D', 0, 'E', 0, 'F', 0,
                                              'G', 0, 0}));
  EXPECT_EQ(access_.ReadColumn(kTp, 0, kName), "ABCDEFG");

  ASSERT_TRUE(access_.WriteField(kTp, 0, FieldList::Columns, kName, "Türksat"));
  EXPECT_EQ(Record()[19], 0xFC);  // ü is one unit, 00 FC
  EXPECT_EQ(access_.ReadColumn(kTp, 0, kName), "Türksat");

  // A character outside the BMP takes two units and is never cut in half.
  ASSERT_TRUE(access_.WriteField(kTp, 0, FieldList::Columns, kName, "ABCDEF\xF0\x9F\x93\xA1"));
  EXPECT_EQ(access_.ReadColumn(kTp, 0, kName), "ABCDEF");
}

TEST_F(FieldAccessTest, ArrayElementsAreSignedLittleEndian) {
  Record()[8 + 3] = 0xFF;
  EXPECT_EQ(access_.ReadColumn(kTp, 0, kBytes, 3), "-1");  // element 3 is byte 11 of the record
  ASSERT_TRUE(access_.WriteField(kTp, 0, FieldList::Columns, kBytes, "0x7f", 1));
  EXPECT_EQ(Record()[9], 0x7F);
  EXPECT_FALSE(access_.ReadColumn(kTp, 0, kBytes, 4));
  EXPECT_FALSE(access_.WriteField(kTp, 0, FieldList::Columns, kBytes, "1", -1));

  ASSERT_TRUE(access_.WriteField(kTp, 0, FieldList::Columns, kWide, "0x8001", 1));
  EXPECT_EQ(Record()[34], 0x01);
  EXPECT_EQ(Record()[35], 0x80);
  EXPECT_EQ(access_.ReadColumn(kTp, 0, kWide, 1), "-32767");

  // The declaration list gives the raw bytes and a zero byte, to copy a whole array.
  const int index = FindField(tmpl_, kTp, FieldList::Declarations, "bytes");
  EXPECT_EQ(access_.ReadField(kTp, 0, index), std::string("\0\x7f\0\xff\0", 5));
  std::vector<std::uint8_t> other(kRecord, 0xEE);
  ASSERT_TRUE(WriteRecordField(tmpl_, kTp, other, index, std::string("\1\2\0\4\0", 5)));
  EXPECT_EQ(std::vector<std::uint8_t>(other.begin() + 8, other.begin() + 12),
            (std::vector<std::uint8_t>{1, 2, 0, 4}));
  EXPECT_EQ(other[12], 0xEE);
}

// Numbers are read without their text, and must read as the text would.
TEST_F(FieldAccessTest, ANumberReadsAsItsTextDoes) {
  const std::uint8_t name[] = {0x00, '4', 0x00, '2'};
  std::copy(std::begin(name), std::end(name), Record() + 16);
  Record()[7] = 0x80;
  for (const char* whole : {"0xffffffff", "0x80000000", "305419896", "0"}) {
    ASSERT_TRUE(access_.WriteField(kTp, 0, FieldList::Columns, kWhole, whole));
    for (int column : {kTwoBits, kBytes, kWhole, kName, kWide}) {
      const auto text = access_.ReadColumn(kTp, 0, column);
      ASSERT_TRUE(text);
      EXPECT_EQ(access_.ReadColumnNumber(kTp, 0, column), NumberFromFieldText(*text))
          << whole << " column " << column;
    }
  }
  EXPECT_FALSE(access_.ReadColumnNumber(kTp, 1, kWhole));  // free slot
  EXPECT_FALSE(access_.ReadColumnNumber(kTp, 2, kName));
  EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"Out of Range"});
}

// A copy from field to field skips the text, and must store what the text would; so must one
// planned for many records.
TEST_F(FieldAccessTest, CopyingAFieldStoresWhatItsTextWould) {
  Record()[7] = 0xC0;
  Record()[9] = 0x81;
  const std::vector<FieldDef>& fields = tmpl_.Layout(kTp)->fields;
  // Whole words, and names of digits, of eight letters beyond ASCII (no room for a final zero),
  // with a surrogate pair, and with a lone half of one.
  const std::vector<std::vector<std::uint8_t>> names = {
      {0x00, '4', 0x00, '2'},
      {0x00, 0xE9, 0x20, 0xAC, 0x00, 0x41, 0x00, 0x42, 0x04, 0x10, 0x00, 0x43, 0x00, 0x44, 0xFF,
       0xFD},
      {0x00, 'a', 0xD8, 0x3D, 0xDE, 0x00, 0x00, 'b'},
      {0x00, 'a', 0xDE, 0x00, 0x00, 'b'}};
  for (std::size_t k = 0; k < names.size() * 3; ++k) {
    const char* whole = std::array{"0xffffffff", "0x7fffffff", "5"}[k % 3];
    std::fill(Record() + 16, Record() + 32, 0);
    std::ranges::copy(names[k / 3], Record() + 16);
    ASSERT_TRUE(access_.WriteField(kTp, 0, FieldList::Columns, kWhole, whole));
    // The whole record, and one that ends inside the name.
    for (const std::size_t size : {std::size_t{kRecord}, std::size_t{20}}) {
      const std::span<const std::uint8_t> record(Record(), size);
      for (const FieldDef& from : fields) {
        for (const FieldDef& to : fields) {
          std::vector<std::uint8_t> copied(kRecord, 0xA5);
          std::vector<std::uint8_t> written(kRecord, 0xA5);
          const auto text = DecodeField(from, record, 0, true);
          if (text) EncodeField(to, written, *text, 0, true);
          EXPECT_EQ(CopyFieldValue(from, record, to, copied), text.has_value());
          EXPECT_EQ(copied, written) << from.name << " to " << to.name << " of " << whole;
          std::vector<std::uint8_t> fitted(kRecord, 0xA5);
          if (const auto length = CopyFittingString(from, record, to, fitted)) {
            EXPECT_EQ(*length, Utf8ToUtf16(text.value_or("?"), 99).size()) << from.name;
            EXPECT_EQ(fitted, written) << from.name << " to " << to.name << " of " << whole;
          }
          std::vector<std::uint8_t> planned(kRecord, 0xA5);
          EXPECT_EQ(FieldCopy(from, to)(record, planned), text.has_value());
          EXPECT_EQ(planned, written) << from.name << " to " << to.name << " of " << whole;
        }
      }
    }
  }
}

TEST_F(FieldAccessTest, FindFieldIgnoresCaseAndStopsAtAColumnGap) {
  EXPECT_EQ(FindField(tmpl_, kSat, FieldList::Columns, "SAT_ID"), 0);
  EXPECT_EQ(FindField(tmpl_, kSat, FieldList::Columns, "a"), 1);
  EXPECT_EQ(FindField(tmpl_, kSat, FieldList::Columns, "b"), -1);  // position 4 after a gap
  EXPECT_EQ(FindField(tmpl_, kSat, FieldList::Declarations, "B"), 2);
  EXPECT_EQ(FindField(tmpl_, kSat, FieldList::Columns, ""), -1);
  EXPECT_EQ(FindField(tmpl_, static_cast<NodeKind>(7), FieldList::Columns, "a"), -1);
}

TEST_F(FieldAccessTest, FieldsPastTheEndOfTheAreaAreOutOfRangeAndUntouched) {
  const std::vector<std::uint8_t> before = area_.bytes;
  // Slot 2 starts 20 bytes before the end: its first words fit, the string does not.
  EXPECT_EQ(access_.ReadColumn(kTp, 2, kWhole), "0");
  EXPECT_TRUE(prompter_.messages.empty());
  EXPECT_FALSE(access_.ReadColumn(kTp, 2, kName));
  EXPECT_FALSE(access_.WriteField(kTp, 2, FieldList::Columns, kName, "X"));
  EXPECT_EQ(prompter_.Texts(), (std::vector<std::string>{"Out of Range", "Out of Range"}));

  area_.tables[KindIndex(kTp)].offsets[2] = -8;  // an offset from a damaged table
  EXPECT_FALSE(access_.WriteField(kTp, 2, FieldList::Columns, kWhole, "1"));
  EXPECT_EQ(prompter_.messages.size(), 3u);
  EXPECT_EQ(area_.bytes, before);
}

TEST_F(FieldAccessTest, InvalidKindsSlotsAndIndexesFailQuietly) {
  EXPECT_FALSE(access_.ReadColumn(kTp, 1, kWhole));  // free slot
  EXPECT_FALSE(access_.ReadColumn(kTp, 3, kWhole));  // beyond the capacity
  EXPECT_FALSE(access_.ReadColumn(kTp, -1, kWhole));
  EXPECT_FALSE(
      access_.ReadColumn(NodeKind::DefaultService, 0, 0));  // no columns for default services
  EXPECT_FALSE(access_.ReadColumn(kTp, 0, 5));              // the empty slot ending the columns
  EXPECT_FALSE(access_.ReadField(kTp, 0, 99));
  EXPECT_FALSE(access_.WriteField(static_cast<NodeKind>(4), 0, FieldList::Columns, 0, "1"));
  EXPECT_FALSE(access_.WriteField(NodeKind::DefaultService, 0, FieldList::Declarations, 0, "1"));
  EXPECT_TRUE(prompter_.messages.empty());
}

// A 6-byte transponder record: its second word holds two byte fields and runs two bytes past
// the record, as in templates whose record sizes are not multiples of four.
TEST(FieldCodec, FieldsInTheLastPartialWordOfARecordAreReadAndWritten) {
  RecordingPrompter prompter;
  RecordTemplate tmpl;
  ASSERT_TRUE(ParseTemplateText(
      testing::TemplateText("UINT32 w /*#pos:1@*/; UINT8 b /*#pos:2@*/; UINT8 c /*#pos:3@*/",
                            "UINT16 sat_id /*#pos:1@*/", "UINT16 p /*#pos:1@*/", "UINT16 q"),
      tmpl, prompter));
  ASSERT_EQ(tmpl.RecordSize(NodeKind::Transponder), 6);
  const NodeLayout& tp = *tmpl.Layout(NodeKind::Transponder);
  const FieldDef& b = tp.fields[1];
  const FieldDef& c = tp.fields[2];

  // A record held on its own, exactly as long as the record (the sanitizers watch its end).
  std::vector<std::uint8_t> record = {1, 2, 3, 4, 0x12, 0x34};
  EXPECT_EQ(DecodeField(b, record, 0, true), "18");
  EXPECT_EQ(DecodeField(c, record, 0, true), "52");
  ASSERT_TRUE(EncodeField(c, record, "0xAB", 0, true));
  ASSERT_TRUE(WriteRecordField(tmpl, NodeKind::Transponder, record, 1, "7"));
  EXPECT_EQ(record, (std::vector<std::uint8_t>{1, 2, 3, 4, 7, 0xAB}));
  // A field whose own bits lie past the end of the bytes given is not there.
  const auto cut = std::span(record).first(5);
  EXPECT_FALSE(DecodeField(c, cut, 0, true));
  EXPECT_FALSE(EncodeField(c, cut, "1", 0, true));
  EXPECT_EQ(record[4], 7);

  // The last record of an area that ends with it: no "Out of Range".
  RecordArea area;
  area.bytes = {0, 0, 0, 0, 0x12, 0x34};
  area.tables[0].offsets = {0};
  area.tables[0].usedCount = 1;
  FieldAccess access(tmpl, area, prompter);
  EXPECT_EQ(access.ReadColumn(NodeKind::Transponder, 0, 2), "52");
  EXPECT_TRUE(access.WriteField(NodeKind::Transponder, 0, FieldList::Columns, 1, "9"));
  EXPECT_EQ(area.bytes, (std::vector<std::uint8_t>{0, 0, 0, 0, 9, 0x34}));
  EXPECT_TRUE(prompter.messages.empty());
}

TEST(FieldCodec, FieldsOfADamagedTemplateAreNeverAddressed) {
  RecordingPrompter prompter;
  RecordTemplate tmpl;
  ASSERT_TRUE(ParseTemplateText(testing::SmallTemplateText(), tmpl, prompter));
  RecordArea area;
  area.bytes.assign(64, 0);
  area.tables[0].offsets = {0};
  const NodeLayout intact = *tmpl.Layout(NodeKind::Transponder);
  FieldAccess access(tmpl, area, prompter);
  for (auto damage : {+[](FieldDef& f) { f.unitWidth = 0; }, +[](FieldDef& f) { f.bitOffset = 40; },
                      +[](FieldDef& f) { f.wordIndex = -1; }, +[](FieldDef& f) { f.valueKind = 9; },
                      +[](FieldDef& f) { f.wordIndex = 0x7FFFFFFF; }}) {
    tmpl.ChangeLayout(NodeKind::Transponder, [&](NodeLayout& tp) { damage(tp.fields[0]); });
    EXPECT_FALSE(access.WriteField(NodeKind::Transponder, 0, FieldList::Columns, 0, "1"));
    tmpl.SetLayout(NodeKind::Transponder, intact);
  }
  EXPECT_EQ(area.bytes, std::vector<std::uint8_t>(64, 0));
}

}  // namespace
}  // namespace kestravin
