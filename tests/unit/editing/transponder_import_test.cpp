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
    t.db.view.modified = false;
  }

  std::string Import(const std::string& xml, bool dvbs2 = false) {
    std::string error;
    const auto result =
        ImportTranspondersFile(t.db, dir.WriteText("satellites.xml", xml), dvbs2, error);
    return result ? TransponderImportSummary(*result) : error;
  }
  // The transponder labels of a satellite from their "TP" on, with the list's number in front.
  std::vector<std::string> Labels(int sat) const {
    std::vector<std::string> out;
    for (ItemId tp : t.db.Navigator().Children(Satellite(sat))) {
      const std::string& label = t.db.Navigator().Data(tp)->label;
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
  EXPECT_EQ(Labels(1), (std::vector<std::string>{"TP_10778_V_24500", "TP_11325_H_24500"}));
  EXPECT_EQ(Labels(2), (std::vector<std::string>{"TP_10992_V_27500"}));  // no <sat> at 13.0E
  EXPECT_TRUE(t.db.view.modified);

  // The updated transponder keeps its service, which shows the new values.
  list.FillServiceList(AllServices());
  EXPECT_EQ(Column(11), (std::vector<std::string>{"TP_11494_H_22000 (Astra 19.2E)",
                                                  "TP_12189_V_27500 (Astra 19.2E)",
                                                  "TP_10992_V_27500 (Hotbird 13E)"}));

  // One step takes it all back.
  EXPECT_EQ(t.db.History().UndoName(), "Import Transponders");
  t.db.History().Undo(t.db);
  EXPECT_EQ(Labels(0), (std::vector<std::string>{"TP_11494_H_22000", "TP_12187_V_27500",
                                                 "TP_10743_H_22000", "TP_10745_H_27500"}));
  EXPECT_EQ(Labels(1), (std::vector<std::string>{"TP_10778_V_24500"}));
}

TEST_F(TransponderImportTest, DvbS2TranspondersComeInWhenAsked) {
  EXPECT_EQ(Import(kSatellitesXml, true), "added 4, updated 2, unchanged 2, skipped 3");
  EXPECT_EQ(Labels(0).at(4), "TP_11778_V_27500");
  // A second import finds every transponder as it left it.
  EXPECT_EQ(Import(kSatellitesXml, true), "added 0, updated 0, unchanged 8, skipped 3");
  EXPECT_EQ(t.db.History().Steps(), 1u);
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
      {"<satellites>\n\n<sat name=\"x\"/>\n</satellites>\n", "line 3: <sat> has no position"},
      {"<satellites>\n<sat position=\"-2000\"/>\n</satellites>\n",
       "line 2: position=\"-2000\" is not between -1800 and 1800 tenths of a degree"},
      {head + "<transponder frequency=\"11494000\" symbol_rate=\"22000000\" polarization=\"0\"/>\n"
              "<transponder frequency=\"11.7\" symbol_rate=\"22000000\" polarization=\"0\"/>\n"
              "</sat>\n</satellites>\n",
       "line 4: frequency=\"11.7\" is not a whole number"},
      {head + "<transponder frequency=\"11494000\" polarization=\"0\"/></sat></satellites>",
       "line 3: <transponder> has no symbol_rate"},
      {head +
           "<transponder frequency=\"1\" symbol_rate=\"2\" polarization=\"4\"/></sat></satellites>",
       "line 3: polarization=\"4\" is none of 0 (H), 1 (V), 2 (L), 3 (R)"},
      {head + "<transponder frequency=\"1\" symbol_rate=\"2\" polarization=\"0\" system=\"2\"/>"
              "</sat></satellites>",
       "line 3: system=\"2\" is neither 0 (DVB-S) nor 1 (DVB-S2)"},
  };
  for (const Case& c : cases) {
    Imported fixture;
    const std::string path = fixture.dir.File("satellites.xml");
    EXPECT_EQ(fixture.Import(c.xml), "\"" + path + "\", " + c.error);
    EXPECT_EQ(fixture.Labels(0),
              (std::vector<std::string>{"TP_11494_H_22000", "TP_12187_V_27500", "TP_10743_H_22000",
                                        "TP_10745_H_27500"}));
    EXPECT_FALSE(fixture.t.db.view.modified);
    EXPECT_FALSE(fixture.t.db.History().CanUndo());
  }
}

}  // namespace
}  // namespace kestravin
