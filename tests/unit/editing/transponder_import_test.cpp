/*
 * Tests ImportTranspondersFile, which reads a satellites XML file into the database. Each <sat> is
 * matched to a satellite by position; a transponder close to an existing one updates it, a missing
 * one is added, and an unusable one is skipped and counted. The tests check the one-line summary,
 * the transponder labels per satellite, the undo step the import leaves, and the warnings for
 * ignored <sat> elements. They also check that a malformed file is refused with a quoted path and
 * line and changes nothing. DVB-S2 entries come in only when the caller asks for them.
 */
#include "editing/transponder_import.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/listed_database.hpp"
#include "support/temp_dir.hpp"

namespace kestravin {
namespace {

using testing::Listed;
using testing::SatelliteSpec;
using testing::TempDir;

std::vector<SatelliteSpec> Lineup() {
  // Astra has four transponders: two with one service each and two empty ones 2 MHz apart, which
  // the rounding case in the first test relies on.
  return {{"Astra 19.2E",
           192,
           {{11494, 0, 22000, {{"Das Erste HD", 1, 10301}}},
            {12187, 1, 27500, {{"Sky Cinema", 1, 20}}},
            {10743, 0, 22000, {}},
            {10745, 0, 27500, {}}}},
          {"Thor 1W", 3590, {{10778, 1, 24500, {}}}},
          {"Hotbird 13E", 130, {{10992, 1, 27500, {{"Rai 1", 1, 3401}}}}}};
}

// Hand-made: every rule of the import meets one entry.
constexpr const char* kSatellitesXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<satellites>
  <sat name="19.2E" flags="1" position="192">
    <transponder frequency="11494000" symbol_rate="22000000" polarization="0" fec_inner="5" system="0" modulation="1"/>
    <transponder frequency="12188600" symbol_rate="27500000" polarization="1" fec_inner="3"/>
    <transponder frequency="11493800" symbol_rate="22000000" polarization="2" system="0"/>
    <transponder frequency="11778000" symbol_rate="27500000" polarization="1" system="1" modulation="2"/>
    <transponder frequency="2500000" symbol_rate="22000000" polarization="0"/>
    <transponder frequency="11600000" symbol_rate="999000" polarization="0"/>
    <transponder frequency="12000000" symbol_rate="27500000" polarization="3"/>
    <transponder frequency="10744000" symbol_rate="27500000" polarization="0"/>
    <transponder frequency="11495000" symbol_rate="22000000" polarization="0"/>
  </sat>
  <sat name="1.0E" position="10">
    <transponder frequency="10778000" symbol_rate="24500000" polarization="1"/>
  </sat>
  <sat name="1.0W" position="-10">
    <transponder frequency="10778000" symbol_rate="24500000" polarization="1" system="0"/>
    <transponder frequency="11325000" symbol_rate="24500000" polarization="2" system="0"/>
  </sat>
</satellites>
)";

struct Imported : Listed {
  Imported() : Listed(Lineup()) {
    list.BuildColumns(NodeKind::Service);
    // Clears the flag the setup left, so a test sees only the import's own change.
    t.db.view.modified = false;
  }

  std::string Import(const std::string& xml, bool dvbs2 = false) {
    std::string error;
    const auto result =
        ImportTranspondersFile(t.db, dir.WriteText("satellites.xml", xml), dvbs2, error);
    // Returns the summary on success and the error text otherwise, so one string comparison covers
    // both outcomes.
    return result ? TransponderImportSummary(*result) : error;
  }
  // The transponder labels of a satellite from their "TP" on, with the list's number in front.
  std::vector<std::string> Labels(int sat) const {
    std::vector<std::string> out;
    for (ItemId tp : t.db.Navigator().Children(Satellite(sat))) {
      const std::string& label = t.db.Navigator().Data(tp)->label;
      // The substring from "TP" drops the list number in front of each label.
      out.push_back(label.substr(label.find("TP")));
    }
    return out;
  }

  TempDir dir;
};

struct TransponderImportTest : ::testing::Test, Imported {};

TEST_F(TransponderImportTest, UpdatesNearbyTranspondersAddsMissingOnesAndSkipsTheRest) {
  EXPECT_EQ(Import(kSatellitesXml), "added 3, updated 2, unchanged 2, skipped 4");
  // 12188.6 MHz rounds to 12189, 2 MHz from 12187; 10744 is as near to 10743 as to 10745, whose
  // symbol rate it has; 11495 finds 11494 taken by the first entry.
  EXPECT_EQ(Labels(0),
            (std::vector<std::string>{"TP_11494_H_22000", "TP_12189_V_27500", "TP_10743_H_22000",
                                      "TP_10744_H_27500", "TP_12000_V_27500", "TP_11495_H_22000"}));
  // Thor's 10778 is unchanged and 11325 is added after it.
  EXPECT_EQ(Labels(1), (std::vector<std::string>{"TP_10778_V_24500", "TP_11325_H_24500"}));
  EXPECT_EQ(Labels(2), (std::vector<std::string>{"TP_10992_V_27500"}));  // no <sat> at 13.0E
  EXPECT_TRUE(t.db.view.modified);

  // The updated transponder keeps its service, which shows the new values.
  list.FillServiceList(AllServices());
  // Column 11 names each service's transponder and satellite. Sky Cinema now shows the updated
  // 12189 label.
  EXPECT_EQ(Column(11), (std::vector<std::string>{"TP_11494_H_22000 (Astra 19.2E)",
                                                  "TP_12189_V_27500 (Astra 19.2E)",
                                                  "TP_10992_V_27500 (Hotbird 13E)"}));

  // One step takes it all back.
  EXPECT_EQ(t.db.History().UndoName(), "Import Transponders");
  // One undo restores Astra's four original labels and drops Thor's added 11325.
  t.db.History().Undo(t.db);
  EXPECT_EQ(Labels(0), (std::vector<std::string>{"TP_11494_H_22000", "TP_12187_V_27500",
                                                 "TP_10743_H_22000", "TP_10745_H_27500"}));
  EXPECT_EQ(Labels(1), (std::vector<std::string>{"TP_10778_V_24500"}));
}

TEST_F(TransponderImportTest, DvbS2TranspondersComeInWhenAsked) {
  // The system="1" entry at 11778 is now added rather than skipped: one more added, one fewer
  // skipped.
  EXPECT_EQ(Import(kSatellitesXml, true), "added 4, updated 2, unchanged 2, skipped 3");
  // Added transponders follow the existing four in file order, so 11778 comes first among them.
  EXPECT_EQ(Labels(0).at(4), "TP_11778_V_27500");
  // A second import finds every transponder as it left it.
  EXPECT_EQ(Import(kSatellitesXml, true), "added 0, updated 0, unchanged 8, skipped 3");
  // The import that changed nothing leaves no step of its own.
  EXPECT_EQ(t.db.History().Steps(), 1u);
}

// Lists as they circulate: 180.0E written as 1801, attributes in any order and ones the import
// has no use for, comments, newer systems, numbers past every range. Each odd <sat> is ignored
// with a warning, each odd transponder skipped and counted; the rest comes in.
TEST(TransponderImport, OddEntriesOfARealListAreLeftOutAndTheRestImported) {
  const std::string xml = R"(<?xml version="1.0"?>
<!-- made by hand -->
<satellites>
  <sat position="1801" name="180.0E">
    <transponder frequency="11000000" symbol_rate="27500000" polarization="0"/>
  </sat>
  <sat name="no position"/>
  <sat position="19.2E"/>
  <sat position="-99999999999999999999999"/>
  <sat position="-10" flags="0" name="1.0W">
    <!-- a multistream entry -->
    <transponder system="0" polarization="0" symbol_rate="30000000" frequency="11900000" is_id="1"
      pls_mode="0" pls_code="262141" t2mi_plp_id="0" t2mi_pid="4096" onid="1" tsid="2"/>
    <transponder frequency="12000000" symbol_rate="27500000" polarization="1" system="2"/>
    <transponder frequency="12100000" symbol_rate="27500000" polarization="1" system="x"/>
    <transponder frequency="12200000" symbol_rate="27500000" polarization="5"/>
    <transponder frequency="9223372036854775807" symbol_rate="-9223372036854775808" polarization="1"/>
    <transponder frequency="99999999999999999999" symbol_rate="27500000" polarization="1"/>
  </sat>
</satellites>
)";
  const std::string warnings =
      "\nline 4: position 1801 is outside -1800..1800; ignored"
      "\nline 7: <sat> has no position; ignored"
      "\nline 8: position \"19.2E\" is not a whole number; ignored"
      "\nline 9: position -99999999999999999999999 is outside -1800..1800; ignored";
  // The result is the same either way: no transponder of this list comes in or stays out because
  // of the DVB-S2 choice.
  for (const bool dvbs2 : {false, true}) {
    Imported fixture;
    std::string error;
    const auto result = ImportTranspondersFile(
        fixture.t.db, fixture.dir.WriteText("satellites.xml", xml), dvbs2, error);
    ASSERT_TRUE(result) << error;
    // TransponderImportReport is the summary followed by one line per warning.
    EXPECT_EQ(TransponderImportReport(*result),
              "added 1, updated 0, unchanged 0, skipped 5" + warnings);
    // Only the multistream entry comes in, its extra attributes ignored; the other five of 1.0W
    // make the 5 skipped.
    EXPECT_EQ(fixture.Labels(1),
              (std::vector<std::string>{"TP_10778_V_24500", "TP_11900_H_30000"}));
  }
}

TEST(TransponderImport, BadFilesAreRefusedWithTheirLineAndChangeNothing) {
  struct Case {
    std::string xml;
    std::string error;
  };
  const std::string head = "<satellites>\n<sat position=\"192\">\n";
  const Case cases[] = {
      {head + "<transponder frequency=\"11494000\" symbol_rate=\"22000000\" polarization=\"0\">\n"
              "</sat>\n</satellites>\n",
       "line 4: Start-end tags mismatch"},
      {"<?xml version=\"1.0\"?>\n<sats/>\n", "line 1: there is no <satellites> element"},
      {head + "<transponder frequency=\"11494000\" symbol_rate=\"22000000\" polarization=\"0\"/>\n"
              "<transponder frequency=\"11.7\" symbol_rate=\"22000000\" polarization=\"0\"/>\n"
              "</sat>\n</satellites>\n",
       "line 4: frequency=\"11.7\" is not a whole number"},
      {head + "<transponder frequency=\"11494000\" polarization=\"0\"/></sat></satellites>",
       "line 3: <transponder> has no symbol_rate"},
      {head +
           "<transponder frequency=\"1\" symbol_rate=\"2\" polarization=\"H\"/></sat></satellites>",
       "line 3: polarization=\"H\" is not a whole number"},
      // Even in a <sat> that no satellite has.
      {"<satellites>\n<sat position=\"1801\">\n<transponder symbol_rate=\"2\" polarization=\"0\"/>"
       "</sat></satellites>",
       "line 3: <transponder> has no frequency"},
  };
  for (const Case& c : cases) {
    Imported fixture;
    const std::string path = fixture.dir.File("satellites.xml");
    // The error starts with the quoted path of the file, then the line and the reason.
    EXPECT_EQ(fixture.Import(c.xml), "\"" + path + "\", " + c.error);
    EXPECT_EQ(fixture.Labels(0),
              (std::vector<std::string>{"TP_11494_H_22000", "TP_12187_V_27500", "TP_10743_H_22000",
                                        "TP_10745_H_27500"}));
    // A refused file neither marks the database modified nor leaves anything to undo.
    EXPECT_FALSE(fixture.t.db.view.modified);
    EXPECT_FALSE(fixture.t.db.History().CanUndo());
  }
}

}  // namespace
}  // namespace kestravin
