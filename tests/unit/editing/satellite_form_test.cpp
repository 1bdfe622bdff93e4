#include "editing/satellite_form.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editing/transponder_form.hpp"
#include "support/listed_database.hpp"

namespace kestravin {
namespace {

using ::testing::ElementsAre;
using testing::Listed;

struct SatelliteFormTest : ::testing::Test, Listed {
  std::string Stored(int slot, const char* name) {
    return t.db.ReadColumnByName(NodeKind::Satellite, slot, name).value_or("<none>");
  }
  ItemId Root() { return t.db.Navigator().FindRoot(TreeItemKind::SatelliteRoot); }
};

struct SatelliteCase {
  const char* what;
  std::function<void(SatelliteValues&)> change;
  FormMessage expected;
};

TEST_F(SatelliteFormTest, OkChecksTheValuesInOrder) {
  // Each case opens a fresh Edit form on the first satellite and changes one value. Position must
  // be an integer from 0 to 59 and longitude a number from 0.0 to 180.0. The name must be
  // non-empty, at most 17 characters and, ignoring surrounding blanks, different from another
  // satellite's name. While another satellite exists, a name of blanks only is reported as
  // existing, and -1 marks a message without a box.
  const SatelliteCase cases[] = {
      {"as loaded", [](SatelliteValues&) {}, {}},
      {"position 59", [](SatelliteValues& v) { v.position = "59"; }, {}},
      {"position 60",
       [](SatelliteValues& v) { v.position = "60"; },
       {"Satellite Position: [0,  59]", kPositionBox}},
      {"position -1",
       [](SatelliteValues& v) { v.position = "-1"; },
       {"Satellite Position: [0,  59]", kPositionBox}},
      {"longitude 180.0", [](SatelliteValues& v) { v.longitude = "180.0"; }, {}},
      {"longitude 180.1",
       [](SatelliteValues& v) { v.longitude = "180.1"; },
       {"Satellite Longitude: [0.0,  180.0]", kLongitudeBox}},
      {"longitude text",
       [](SatelliteValues& v) { v.longitude = "east"; },
       {"Please enter a number.", kLongitudeBox}},
      {"position text",
       [](SatelliteValues& v) { v.position = "1.5"; },
       {"Please enter an integer.", kPositionBox}},
      {"empty name", [](SatelliteValues& v) { v.name.clear(); }, {"Empty satellite name!", -1}},
      {"other's name with a blank",
       [](SatelliteValues& v) { v.name = " Hotbird 13E"; },
       {"Satellite name existed!", kSatelliteNameBox}},
      {"blanks only, with another satellite",
       [](SatelliteValues& v) { v.name = "   "; },
       {"Satellite name existed!", kSatelliteNameBox}},
      {"18 characters",
       [](SatelliteValues& v) { v.name = "ABCDEFGHIJKLMNOPQR"; },
       {"Please enter no more than 17 characters.", kSatelliteNameBox}},
  };
  for (const SatelliteCase& c : cases) {
    SatelliteForm form(t.db, Satellite(0), EditMode::Edit);
    c.change(form.values);
    EXPECT_EQ(form.Accept().value_or(FormMessage{}), c.expected) << c.what;
  }
}

TEST_F(SatelliteFormTest, LongitudeAndSwitchesAreStoredAsTheReceiverCountsThem) {
  struct Case {
    const char* longitude;
    int eastWest;
    const char* orbit;
  };
  // East longitudes store tenths of a degree, so 19.2 becomes 192 and 180 becomes 1800. West ones
  // store 3600 minus the tenths, so 19.2 W becomes 3408, and 0.05 W comes out as 3600. The 3/8
  // switch choice stores type 3 and port 2.
  for (const Case& c : {Case{"19.2", 0, "192"}, Case{"19.2", 1, "3408"}, Case{"8.7", 0, "87"},
                        Case{"180", 0, "1800"}, Case{"0.05", 1, "3600"}}) {
    SatelliteForm form(t.db, Satellite(0), EditMode::Edit);
    form.values.longitude = c.longitude;
    form.values.eastWestRow = c.eastWest;
    form.values.diseqcRow = RowOfText(DiseqcChoices(), "3/8");
    ASSERT_FALSE(form.Accept()) << c.longitude;
    ASSERT_TRUE(form.Write());
    const int slot = t.db.Navigator().Data(Satellite(0))->slot;
    EXPECT_EQ(Stored(slot, "sat_orbit"), c.orbit) << c.longitude;
    EXPECT_EQ(Stored(slot, "DiSEqC_type"), "3");
    EXPECT_EQ(Stored(slot, "DiSEqC_port"), "2");
  }
}

TEST_F(SatelliteFormTest, StoredOrbitLoadsAsEastOrWest) {
  struct Case {
    int orbit;
    int eastWest;
    const char* longitude;
  };
  const int slot = t.db.Navigator().Data(Satellite(0))->slot;
  const int column =
      FindField(t.db.Template(), NodeKind::Satellite, FieldList::Columns, "sat_orbit");
  // Loading reverses the mapping: values up to 1800 read as east and values above it as west. So
  // 1801 gives 3600 - 1801 = 1799 tenths, which is 179.9 west.
  for (const Case& c : {Case{3408, 1, "19.2"}, Case{1800, 0, "180.0"}, Case{1801, 1, "179.9"}}) {
    t.db.SetFieldIfChanged(NodeKind::Satellite, slot, column, std::to_string(c.orbit));
    SatelliteForm form(t.db, Satellite(0), EditMode::Edit);
    EXPECT_EQ(form.values.eastWestRow, c.eastWest) << c.orbit;
    EXPECT_EQ(form.values.longitude, c.longitude) << c.orbit;
  }
  // 3601 lies beyond the range, and the form prompts BUG while loading it.
  t.db.SetFieldIfChanged(NodeKind::Satellite, slot, column, "3601");
  SatelliteForm form(t.db, Satellite(0), EditMode::Edit);
  EXPECT_THAT(t.prompter.Texts(), ElementsAre("BUG"));
}

TEST_F(SatelliteFormTest, LnbTypeRefillsTheFrequencies) {
  SatelliteForm form(t.db, Satellite(0), EditMode::Edit);
  EXPECT_EQ(form.values.lnbRow, 0);  // the fixture's satellites are Standard at 9750
  EXPECT_EQ(kLnbFrequencies[form.values.lowRow].value, 9750);
  EXPECT_FALSE(form.values.highFilled);
  // Type 2 keeps 9750 as the low frequency and fills and enables 10600 as the high one, while type
  // 1 switches the pair to 5150 and 5750.
  form.ChooseLnbType(2);
  EXPECT_EQ(kLnbFrequencies[form.values.lowRow].value, 9750);
  EXPECT_EQ(kLnbFrequencies[form.values.highRow].value, 10600);
  EXPECT_TRUE(form.values.highEnabled);
  form.ChooseLnbType(1);
  EXPECT_EQ(kLnbFrequencies[form.values.lowRow].value, 5150);
  EXPECT_EQ(kLnbFrequencies[form.values.highRow].value, 5750);
  // Back on Standard the high value is neither filled nor enabled, but the low row stays at 5150,
  // which Write then stores.
  form.ChooseLnbType(0);
  EXPECT_FALSE(form.values.highFilled);
  EXPECT_FALSE(form.values.highEnabled);
  // Standard never writes the second frequency.
  const int slot = t.db.Navigator().Data(Satellite(0))->slot;
  const std::string high = Stored(slot, "lnb_high");
  ASSERT_FALSE(form.Accept());
  ASSERT_TRUE(form.Write());
  EXPECT_EQ(Stored(slot, "lnb_high"), high);
  EXPECT_EQ(Stored(slot, "lnb_low"), "5150");
}

TEST_F(SatelliteFormTest, AddMakesANewRecordWithTheLowestFreeId) {
  // Add starts from the satellite root with a default name and longitude. Write adds one record
  // and stores the item's satelliteId as sat_id, and that ID differs from the first satellite's.
  SatelliteForm form(t.db, Root(), EditMode::Add);
  EXPECT_EQ(form.values.name, "New Satellite");
  EXPECT_EQ(form.Item().label, "New Satellite");
  EXPECT_EQ(form.values.longitude, "0.0");
  form.values.name = "Thor 1W";
  ASSERT_FALSE(form.Accept());
  const int used = t.db.Area().tables[KindIndex(NodeKind::Satellite)].usedCount;
  ASSERT_TRUE(form.Write());
  EXPECT_EQ(t.db.Area().tables[KindIndex(NodeKind::Satellite)].usedCount, used + 1);
  EXPECT_EQ(form.Item().label, "Thor 1W");
  EXPECT_EQ(Stored(form.Item().slot, "satname"), "Thor 1W");
  EXPECT_EQ(Stored(form.Item().slot, "sat_id"), std::to_string(form.Item().satelliteId));
  EXPECT_NE(form.Item().satelliteId, t.db.Navigator().Data(Satellite(0))->satelliteId);
}

TEST_F(SatelliteFormTest, BlankNameIsAcceptedWhenThereIsNoOtherSatellite) {
  // With no other satellite present, a name of blanks only passes Accept.
  Listed lone({{"Only", 10, {}}});
  SatelliteForm form(lone.t.db, lone.Satellite(0), EditMode::Edit);
  form.values.name = "  ";
  EXPECT_FALSE(form.Accept());
}

struct TransponderCase {
  const char* what;
  const char* frequency;
  int polarization;
  const char* symbolRate;
  FormMessage expected;
};

// Frequency must lie in 3000..13450 and symbol rate in 1000..45000. The duplicate check covers
// only the same satellite's transponders, so Hotbird's values pass, and the form's own values do
// not clash with themselves.
TEST_F(SatelliteFormTest, TransponderOkChecksRangesAndDuplicates) {
  // Astra's TPs: 11494 H 22000 and 12187 V 27500; Hotbird's: 10992 V 27500.
  const TransponderCase cases[] = {
      {"own values", "11494", 0, "22000", {}},
      {"lowest", "3000", 0, "1000", {}},
      {"highest", "13450", 0, "45000", {}},
      {"2999", "2999", 0, "22000", {"Frequency: [3000,  13450]", kFrequencyBox}},
      {"13451", "13451", 0, "22000", {"Frequency: [3000,  13450]", kFrequencyBox}},
      {"999 kS/s", "11494", 0, "999", {"Symbol Rate: [1000,  45000]", kSymbolRateBox}},
      {"sibling's values", "12187", 1, "27500", {"TP Setting existed!", -1}},
      {"other satellite's values", "10992", 1, "27500", {}},
      {"not a number", "1e4", 0, "27500", {"Please enter an integer.", kFrequencyBox}},
  };
  for (const TransponderCase& c : cases) {
    TransponderForm form(t.db, Tp(0, 0), EditMode::Edit);
    form.values.frequency = c.frequency;
    form.values.polarizationRow = c.polarization;
    form.values.symbolRate = c.symbolRate;
    EXPECT_EQ(form.Accept().value_or(FormMessage{}), c.expected) << c.what;
  }
}

TEST_F(SatelliteFormTest, NewTransponderIsNumberedAfterItsSiblings) {
  // The new transponder's label already numbers it 3, after the satellite's two, with frequency
  // and symbol rate 0, so accepting at once fails the frequency range.
  TransponderForm form(t.db, Satellite(0), EditMode::Add);
  EXPECT_EQ(form.values.label, "[ 3 ]  TP_0_H_0");
  EXPECT_EQ(form.Accept().value_or(FormMessage{}).text, "Frequency: [3000,  13450]");
  form.values.frequency = "11720";
  form.values.polarizationRow = 1;
  form.values.symbolRate = "29700";
  ASSERT_FALSE(form.Accept());
  // After Write the item carries its parent's satelliteId, and the record's Transponder column
  // holds its tpId.
  ASSERT_TRUE(form.Write());
  EXPECT_EQ(form.Item().label, "[ 3 ]  TP_11720_V_29700");
  EXPECT_EQ(form.Item().satelliteId, t.db.Navigator().Data(Satellite(0))->satelliteId);
  const int slot = form.Item().slot;
  EXPECT_EQ(t.db.ReadColumnByName(NodeKind::Transponder, slot, "Transponder"),
            std::to_string(form.Item().tpId));
  EXPECT_EQ(t.db.ReadColumnByName(NodeKind::Transponder, slot, "frq"), "11720");
}

}  // namespace
}  // namespace kestravin
