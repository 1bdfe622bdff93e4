/*
 * Tests commands applied to several selected rows of a service list at once: setting form fields,
 * adding and removing favourite groups, moving services to a transponder, finding by column, the
 * service count text and the favourite group view. BulkTest builds the two-satellite lineup
 * through Listed, builds service columns and shows Astra's first transponder, so rows 0..2 are
 * A1..A3. Number and Numbers read service fields by row through the list's slot mapping and give
 * -1 when a value is missing.
 */
#include "editing/bulk_service_commands.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/favourite_groups.hpp"
#include "support/listed_database.hpp"

namespace kestravin {
namespace {

using ::testing::ElementsAre;
using testing::Listed;
using testing::SatelliteSpec;
using testing::ServiceSpec;

// Two satellites; Astra's first TP holds A1..A3, its second A4, Hotbird's only TP H1.
std::vector<SatelliteSpec> Lineup() {
  // As the assertions read them, the spec fields are: name, type (1 TV, 0 radio), Service ID,
  // video PID and audio PID, then PCR PID eighth and favourite groups ninth. So A1 starts in
  // groups 0b101.
  ServiceSpec a1{"A1", 1, 1, 100, 101, 0, 0, 100, 0b101};
  ServiceSpec a2{"A2", 0, 2, 0, 0, 0, 0, 200};  // no audio PID of its own
  ServiceSpec a3{"A3", 1, 0, 300, 301, 0, 0, 300};
  ServiceSpec a4{"A4", 1, 4, 400, 401, 0, 0, 400, 0b10};
  ServiceSpec h1{"H1", 1, 5, 500, 501, 0, 0, 500};
  return {{"Astra", 192, {{11000, 0, 27500, {a1, a2, a3}}, {12000, 1, 27500, {a4}}}},
          {"Hotbird", 130, {{11500, 0, 27500, {h1}}}}};
}

struct BulkTest : ::testing::Test, Listed {
  BulkTest() : Listed(Lineup()) {
    list.BuildColumns(NodeKind::Service);
    Show(Tp(0, 0));
  }
  void Show(ItemId node) {
    t.db.Navigator().Select(node);
    list.FillServiceList(node);
  }
  // Rows map to slots through SlotOf, so reads follow the list's current order and filter.
  int Number(int row, const char* field) const {
    return t.db.ReadNumberByName(NodeKind::Service, list.SlotOf(row), field).value_or(-1);
  }
  std::vector<int> Numbers(const char* field) const {
    std::vector<int> out;
    for (int r = 0; r < list.RowCount(); ++r)
      out.push_back(Number(r, field));
    return out;
  }
};

TEST_F(BulkTest, SetWritesOnlyTheTouchedBoxesToEveryRowAsOneStep) {
  // The rows are passed out of order. Only pcrPid is touched, so the other fields keep their
  // values and A2 is left alone.
  const auto refusal =
      SetServiceFields(t.db, list, {2, 0}, [](ServiceForm& form) { form.values.pcrPid = "700"; });
  EXPECT_FALSE(refusal);
  EXPECT_THAT(Numbers("PCR Pid"), ElementsAre(700, 200, 700));
  EXPECT_THAT(Column(1), ElementsAre("A1", "A2", "A3"));
  EXPECT_THAT(Numbers("Video Pid"), ElementsAre(100, 0, 300));
  // Both rows form one history step, so a single Undo restores 100 and 300. The list must be
  // refilled to show it.
  EXPECT_EQ(t.db.History().Steps(), 1u);
  t.db.History().Undo(t.db);
  list.Refill();
  EXPECT_THAT(Numbers("PCR Pid"), ElementsAre(100, 200, 300));
}

TEST_F(BulkTest, ARefusalOnOneRowWritesNoRow) {
  // A2 has no first audio PID, so a second one is refused there only.
  const auto refusal = SetServiceFields(t.db, list, {0, 1, 2},
                                        [](ServiceForm& form) { form.values.audio2 = "330"; });
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->row, 1);
  EXPECT_EQ(refusal->message.text, "Audio Pid2 needs an Audio Pid1.");
  EXPECT_THAT(Numbers("Audio Pid2"), ElementsAre(0, 0, 0));
  EXPECT_EQ(t.db.History().Steps(), 0u);
  EXPECT_FALSE(t.db.view.modified);
}

TEST_F(BulkTest, FavouritesAddAndTakeAwayGroupsLeavingTheOthers) {
  // The 0b10 groups are added and the 0b1 groups taken away. A1 goes from 0b101 to 0b110, A2 from
  // 0 to 0b10, and A3 is unselected and stays 0.
  ASSERT_TRUE(ChangeFavouriteGroups(t.db, list, {0, 1}, 0b10, 0b1));
  EXPECT_THAT(Numbers("Favorite Groups"), ElementsAre(0b110, 0b10, 0));
  EXPECT_EQ(t.db.History().Steps(), 1u);
  t.db.History().Undo(t.db);
  list.Refill();
  EXPECT_THAT(Numbers("Favorite Groups"), ElementsAre(0b101, 0, 0));
}

TEST_F(BulkTest, ServicesMoveToATpOfAnotherSatelliteWithTheirNumbers) {
  // The order numbers are taken before the move, to show the moved services keep them on Hotbird's
  // transponder.
  const std::vector<int> orders = {*t.db.OrderOf(NodeKind::Service, list.SlotOf(0)),
                                   *t.db.OrderOf(NodeKind::Service, list.SlotOf(2))};
  ASSERT_TRUE(MoveServicesToTransponder(t.db, list, {0, 2}, Tp(1, 0)));
  EXPECT_THAT(Column(1), ElementsAre("A2"));
  // Hotbird now lists H1 plus the two moved services.
  EXPECT_EQ(t.db.Navigator().Data(Satellite(1))->services.size(), 3u);
  Show(Tp(1, 0));
  EXPECT_THAT(Column(1), ElementsAre("A1", "A3", "H1"));
  EXPECT_EQ(*t.db.OrderOf(NodeKind::Service, list.SlotOf(0)), orders[0]);
  EXPECT_EQ(*t.db.OrderOf(NodeKind::Service, list.SlotOf(1)), orders[1]);
  // A satellite is not a transponder, so the move is refused.
  EXPECT_FALSE(MoveServicesToTransponder(t.db, list, {0}, Satellite(0)));

  // One Undo returns both services to Astra's first transponder.
  t.db.History().Undo(t.db);
  Show(Tp(0, 0));
  EXPECT_THAT(Column(1), ElementsAre("A1", "A2", "A3"));
}

TEST_F(BulkTest, FindLooksInTheColumnChosen) {
  Show(AllServices());
  struct Case {
    FindColumn column;
    const char* text;
    std::vector<std::string> found;  // by Find, then by each next until it wraps
  };
  const std::vector<Case> cases = {
      {FindColumn::ServiceId, "4", {"A4"}},
      {FindColumn::Pid, "300", {"A3"}},
      {FindColumn::Pid, "200", {"A2"}},  // the PCR PID
      {FindColumn::Frequency, "11002", {"A1", "A2", "A3"}},
      {FindColumn::Frequency, "11497", {}},
      {FindColumn::ServiceId, "x", {}},
  };
  // Each case collects the first match, then each next match. It stops at no match, at a wrap back
  // to the first row, or after five matches.
  for (const Case& c : cases) {
    std::vector<std::string> found;
    int row = list.FindService(c.text, false, -1, c.column);
    while (row >= 0 && found.size() < 5) {
      found.push_back(list.Cells(row).at(1));
      row = list.FindNextService(list.FindText(), false);
      if (row < 0 || list.Cells(row).at(1) == found.front()) break;
    }
    EXPECT_EQ(found, c.found) << c.text;
  }
  // Column names are matched ignoring case, "frq" is accepted for the frequency column, and
  // "Audio" is no find column.
  EXPECT_EQ(FindColumnNamed("service id"), FindColumn::ServiceId);
  EXPECT_EQ(FindColumnNamed("frq"), FindColumn::Frequency);
  EXPECT_EQ(FindColumnNamed("Audio"), std::nullopt);
}

TEST_F(BulkTest, TheCountSaysHowManyAFilterHides) {
  // Filter 1 hides the radio service A2 (2 shown). The name filter "a2" leaves 1 shown. On the
  // second transponder only A4 exists, and a single service is counted without a plural s.
  EXPECT_EQ(ServiceCountText(list), "3 services");
  list.SetServiceTypeFilter(1);
  EXPECT_EQ(ServiceCountText(list), "3 services (2 shown)");
  list.SetServiceTypeFilter(2);
  list.SetNameFilter("a2");
  EXPECT_EQ(ServiceCountText(list), "3 services (1 shown)");
  Show(Tp(0, 1));
  list.SetNameFilter("");
  EXPECT_EQ(ServiceCountText(list), "1 service");
}

TEST_F(BulkTest, AFavouriteGroupListsItsServicesInChannelOrderWithTheirCount) {
  // A1 is already in group 1 (0b101), so adding A2 and A3 gives the group 3 services and the label
  // "Group 1 (3)".
  ASSERT_TRUE(ChangeFavouriteGroups(t.db, list, {1, 2}, 0b1, 0));
  const ItemId group = FavouriteGroupItem(t.db.Navigator(), 1);
  EXPECT_EQ(t.db.Navigator().Data(group)->label, "Group 1 (3)");
  Show(group);
  EXPECT_THAT(Column(1), ElementsAre("A1", "A2", "A3"));
  // Delete in the group takes A2 out of it and leaves it in the database.
  EXPECT_EQ(RemoveFromFavouriteGroup(t.db, list, {1}), 1);
  EXPECT_THAT(Column(1), ElementsAre("A1", "A3"));
  EXPECT_EQ(t.db.Navigator().Data(group)->label, "Group 1 (2)");
  EXPECT_EQ(RemovedFromGroupText(1, 1), "1 service removed from Group 1, not from the database");
  Show(Tp(0, 0));
  EXPECT_THAT(Column(1), ElementsAre("A1", "A2", "A3"));
  // Outside a group view nothing is removed, and the call returns 0.
  EXPECT_EQ(RemoveFromFavouriteGroup(t.db, list, {0}), 0);
}

}  // namespace
}  // namespace kestravin
