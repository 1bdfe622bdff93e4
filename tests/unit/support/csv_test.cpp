/*
 * Tests CsvReader against a public conformance set and against hand-made edge cases, the faults it
 * reports with their line numbers, and the line each record starts on. It also tests that CsvField
 * and AppendCsvRecord write fields that read back unchanged. ReadAll calls Next until it returns
 * false and then takes Error, which tells a reading stopped by a fault from one that reached the
 * end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/csv.hpp"

namespace kestravin {
namespace {

using Records = std::vector<std::vector<std::string>>;

Records ReadAll(std::string_view text, std::optional<CsvError>* error = nullptr) {
  CsvReader reader(text);
  Records records;
  for (std::vector<std::string> fields; reader.Next(fields);)
    records.push_back(fields);
  if (error != nullptr) *error = reader.Error();
  return records;
}

// Opened in binary mode so the reader sees exactly the CR and LF bytes the file holds.
std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every case of the public conformance set: the records, keyed by the header, must be those of
// its expected file.
TEST(CsvReader, ReadsEveryCaseOfTheConformanceSet) {
  const std::filesystem::path set =
      std::filesystem::path(KESTRAVIN_FIXTURES_DIR) / "csv-conformance";
  int cases = 0;
  for (const auto& entry : std::filesystem::directory_iterator(set / "csvs")) {
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    nlohmann::json expected = nlohmann::json::parse(Slurp(set / "json" / (name + ".json")));
    // An expected file may hold one object instead of an array. It is wrapped so both forms
    // compare alike.
    if (!expected.is_array()) expected = nlohmann::json::array({expected});
    // The set's expected record for this file has a different phone number than its CSV;
    // the CSV is what the reader sees.
    if (name == "location_coordinates") expected[0]["Contact Phone Number"] = "2095257564";

    std::optional<CsvError> error;
    const Records records = ReadAll(Slurp(entry.path()), &error);
    // error->what is evaluated only when the expectation fails, that is, when error holds a value.
    EXPECT_FALSE(error) << error->what;
    // The first record is the header, so there is one more record than there are expected objects.
    ASSERT_EQ(records.size(), expected.size() + 1);
    const std::vector<std::string>& header = records[0];
    for (std::size_t r = 1; r < records.size(); ++r) {
      ASSERT_EQ(records[r].size(), header.size());
      nlohmann::json got = nlohmann::json::object();
      for (std::size_t c = 0; c < header.size(); ++c)
        got[header[c]] = records[r][c];
      EXPECT_EQ(got, expected[r - 1]);
    }
    ++cases;
  }
  // Exactly twelve files must be read, so a missing or incomplete folder fails the test.
  EXPECT_EQ(cases, 12);
}

TEST(CsvReader, EdgesOfRecordsAndLines) {
  struct Case {
    std::string text;
    Records records;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {{"a"}}},
      {"a,b\r\n", {{"a", "b"}}},
      {"a,\n,b\n", {{"a", ""}, {"", "b"}}},  // empty first and last fields
      {"\n", {{""}}},                        // an empty line is one empty field
      {"\xEF\xBB\xBFName\n", {{"Name"}}},    // the byte order mark is no part of the field
      {" a , b \n", {{" a ", " b "}}},       // blanks belong to the field
      {"\"\"\"\"\n", {{"\""}}},
      {"5\"N,\"x\"\r", {{"5\"N", "x"}}},  // a quote inside a plain field stands; a final CR
      {"a\r", {{"a"}}},
      {"\"x\r\ny\",z", {{"x\r\ny", "z"}}},
  };
  for (const Case& c : cases) {
    std::optional<CsvError> error;
    EXPECT_EQ(ReadAll(c.text, &error), c.records) << c.text;
    EXPECT_FALSE(error) << c.text;
  }
}

TEST(CsvReader, FaultsSayTheLineAndStopTheReading) {
  struct Case {
    std::string text;
    std::size_t records_before;
    std::size_t line;
    std::string what;
  };
  const Case cases[] = {
      {"a\n\"open\n\n", 1, 2, "a quoted field is not closed before the end of the file"},
      {"\"a\nb\"x,c\n", 0, 2, "text after the closing quote of a field"},
      {"a\rb\n", 0, 1, "a carriage return that does not end a line"},
      {"\"two\nlines\",1\n\"three\n\nlines\"\nx\ry\n", 2, 6,
       "a carriage return that does not end a line"},
  };
  for (const Case& c : cases) {
    CsvReader reader(c.text);
    // Records before the fault are still returned, and none come after it.
    std::size_t records = 0;
    for (std::vector<std::string> fields; reader.Next(fields);)
      ++records;
    EXPECT_EQ(records, c.records_before) << c.text;
    ASSERT_TRUE(reader.Error()) << c.text;
    EXPECT_EQ(reader.Error()->line, c.line) << c.text;
    EXPECT_EQ(reader.Error()->what, c.what) << c.text;
  }
}

TEST(CsvReader, TellsTheLineEachRecordStartsOn) {
  CsvReader reader("h\n\"a\nb\"\nc\n");
  std::vector<std::size_t> lines;
  for (std::vector<std::string> fields; reader.Next(fields);)
    lines.push_back(reader.RecordLine());
  EXPECT_EQ(lines, (std::vector<std::size_t>{1, 2, 4}));
}

TEST(CsvWriter, QuotesOnlyWhatMustBeQuotedAndReadsBack) {
  struct Case {
    std::string field;
    std::string written;
  };
  const Case cases[] = {
      {"Das Erste HD", "Das Erste HD"},
      {"", ""},
      {" padded ", " padded "},
      {"ORF2 N, Ö", "\"ORF2 N, Ö\""},
      {"Say \"hi\"", "\"Say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\r\nlf", "\"cr\r\nlf\""},
      {"Россия 1", "Россия 1"},
      {"ΕΡΤ1,\"HD\"", "\"ΕΡΤ1,\"\"HD\"\"\""},
      // last, so that it also starts the text below
      {"\xEF\xBB\xBF"
       "first",
       "\"\xEF\xBB\xBF"
       "first\""},
  };
  std::vector<std::string> fields;
  for (const Case& c : cases) {
    // In these cases a field is quoted when it holds a comma, a quote, CR or LF, or starts with a
    // byte order mark. Blanks and non-ASCII letters stay plain, and quotes inside are doubled.
    EXPECT_EQ(CsvField(c.field), c.written);
    fields.push_back(c.field);
  }
  std::string text;
  // The BOM field written first opens the text. Because it is quoted, the reader must keep those
  // bytes as field content rather than drop them as a byte order mark.
  AppendCsvRecord(text, std::vector<std::string>{fields.back()});
  AppendCsvRecord(text, fields);
  AppendCsvRecord(text, std::vector<std::string>{"last"});
  EXPECT_EQ(ReadAll(text), (Records{{fields.back()}, fields, {"last"}}));
}

}  // namespace
}  // namespace kestravin
