/*
 * Checks the CSV export of a filled service list by reading it back with the CSV reader. The first
 * record must be the column headers, and each further record must be the display cells of one
 * shown row. Names with commas, quotes or non-ASCII letters must survive the quoting, and rows
 * short of cells must be padded to the header's width.
 */
#include "listing/list_csv.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/csv.hpp"
#include "support/listed_database.hpp"

namespace kestravin {
namespace {

using testing::Listed;
using testing::SatelliteSpec;

// Parses every record of the text and fails the calling test if the reader stopped on an error.
std::vector<std::vector<std::string>> ReadBack(const std::string& text) {
  CsvReader reader(text);
  std::vector<std::vector<std::string>> records;
  for (std::vector<std::string> fields; reader.Next(fields);)
    records.push_back(fields);
  EXPECT_FALSE(reader.Error());
  return records;
}

// Names with commas, quotes and letters beyond ASCII come back as the list shows them.
TEST(ServiceListCsv, HoldsTheHeadersAndTheCellsOfEveryShownRow) {
  const std::vector<SatelliteSpec> lineup = {
      {"Hotbird 13E",
       130,
       {{10992, 1, 27500, {{"NDR 90,3", 0, 28441}, {"Say \"Ja\"", 1, 2}, {"Россия 1", 1, 3}}}}}};
  Listed l(lineup);
  l.list.BuildColumns(NodeKind::Service);
  // Filter 1 keeps only TV services, so the radio service with a comma in its name is dropped.
  l.t.db.view.serviceTypeFilter = 1;
  l.list.FillServiceList(l.AllServices());
  const std::string text = ServiceListCsv(l.list);
  EXPECT_TRUE(text.starts_with("Index,Service Name,Service Type,Service ID,"));
  // Records end in CRLF, the index is right-aligned to three characters, and embedded quotes are
  // doubled inside a quoted field.
  EXPECT_NE(text.find("\r\n  1,\"Say \"\"Ja\"\"\",TV,2,"), std::string::npos);
  const auto records = ReadBack(text);
  ASSERT_EQ(records.size(), 3u);  // the radio service is filtered out
  EXPECT_EQ(records[0], l.Headers());
  EXPECT_EQ(records[1], l.list.Cells(0));
  EXPECT_EQ(records[2], l.list.Cells(1));
  EXPECT_EQ(records[2][1], "Россия 1");
}

// A field that cannot be read takes no cell; the record still has a field per column.
TEST(ServiceListCsv, ARowShortOfCellsIsFilledUpWithEmptyFields) {
  Listed l;
  const int index =
      FindField(l.t.db.Template(), NodeKind::Service, FieldList::Declarations, "Service ID");
  l.t.db.Template().ChangeLayout(NodeKind::Service, [&](NodeLayout& layout) {
    // A word index of 1 << 20 lies past the record, so Service ID cannot be read. Its header
    // stays, but each row's later cells shift left, so the padding empty field lands at the end of
    // the record.
    layout.fields.at(static_cast<std::size_t>(index)).wordIndex = 1 << 20;
  });
  l.list.BuildColumns(NodeKind::Service);
  l.list.FillServiceList(l.AllServices());
  const auto records = ReadBack(ServiceListCsv(l.list));
  ASSERT_EQ(records.size(), 6u);
  const std::vector<std::string> cells = l.list.Cells(0);
  ASSERT_EQ(cells.size() + 1, records[0].size());
  EXPECT_EQ(std::vector<std::string>(records[1].begin(), records[1].end() - 1), cells);
  EXPECT_EQ(records[1].back(), "");
}

}  // namespace
}  // namespace kestravin
