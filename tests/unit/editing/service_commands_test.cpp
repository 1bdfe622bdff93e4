/*
 * Tests the commands that reorder, delete, edit and add services in the list of one transponder.
 * Each fixture turns a satellite lineup into a Listed database, builds the service columns, and
 * fills the list for the first transponder. A test then runs one command and checks three things:
 * the visible name column, the order number of each listed slot, and the modified flag. It also
 * checks a freshly rebuilt list, which shows that the database's numbering agrees with what the
 * edited list displays. Adding or editing goes in a fixed order: build a ServiceForm from a
 * target, Accept, Write, then ServiceInserted or ServiceEdited.
 */
#include "editing/service_commands.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/listed_database.hpp"

namespace kestravin {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::Listed;
using testing::SatelliteSpec;
using testing::ServiceSpec;

// One satellite whose first transponder holds `count` services with the given order numbers
// from `first_order` on, and a second transponder with one radio service.
std::vector<SatelliteSpec> Lineup(int count, int first_order = 0) {
  std::vector<ServiceSpec> services;
  for (int k = 0; k < count; ++k) {
    // Even k (S1, S3, S5) get 1 in the second field, which is what the TV filter in the filtered
    // move test keeps.
    ServiceSpec s{"S" + std::to_string(k + 1), k % 2 == 0 ? 1 : 0, 0, 100, 101, 0, 0, 100};
    // Consecutive numbers from first_order: with the defaults, S1..S5 hold 0..4.
    s.order = first_order + k;
    services.push_back(s);
  }
  ServiceSpec other{"Other", 0, 0, 8191, 200, 0, 0, 200};
  // The radio service takes the number after the last one, e.g. 5 for the default five or 10 for
  // TenServicesTest, so the numbering has no gap.
  other.order = first_order + count;
  return {{"Sat", 192, {{11000, 0, 27500, services}, {12000, 1, 27500, {other}}}}};
}

struct ServiceCommandsTest : ::testing::Test, Listed {
  explicit ServiceCommandsTest(int count = 5, int first_order = 0)
      : Listed(Lineup(count, first_order)) {
    // Columns must exist before the list is filled.
    list.BuildColumns(NodeKind::Service);
    t.db.Navigator().Select(Tp(0, 0));
    list.FillServiceList(Tp(0, 0), Satellite(0));
  }

  std::vector<int> Orders() const {
    std::vector<int> out;
    // -99 marks a listed slot that has no order number, so such a slot fails the comparison
    // visibly.
    for (int slot : Slots())
      out.push_back(t.db.OrderOf(NodeKind::Service, slot).value_or(-99));
    return out;
  }
  // The names as the database lists the transponder now, rebuilt and sorted by order number.
  std::vector<std::string> RebuiltNames() {
    ServiceList fresh(t.db);
    fresh.BuildColumns(NodeKind::Service);
    // Empties the satellite's stored service list before the refill, so the names come from a
    // fresh rebuild.
    t.db.Navigator().SetServices(Satellite(0), {});
    fresh.FillServiceList(Tp(0, 0), Satellite(0));
    std::vector<std::string> out;
    for (int r = 0; r < fresh.RowCount(); ++r)
      out.push_back(fresh.Cells(r).at(1));
    return out;
  }
  // Runs the service dialog at the target with a valid new service named `name`.
  void InsertNamed(const ServiceTarget& target, const std::string& name) {
    ServiceForm form(t.db, target.owner, target.position, target.mode);
    form.values.name = name;
    // The chained assignment sets video, audio 1 and PCR to 100, inside every range the form
    // checks, so Accept passes.
    form.values.videoPid = form.values.audio1 = form.values.pcrPid = "100";
    // Accept returns an empty optional when it has no refusal.
    ASSERT_FALSE(form.Accept());
    ASSERT_TRUE(form.Write());
    // Write only stores the record; ServiceInserted then puts the new row into the list.
    ServiceInserted(t.db, list, target);
  }
};

TEST_F(ServiceCommandsTest, MoveRowFiveToOneShiftsTheOthersAndKeepsTheNumbering) {
  // Row 4 (S5) moved to the 1-based index 1 comes back as row 0. The rows between shift down one
  // each.
  EXPECT_EQ(MoveServiceTo(t.db, list, 4, 1), 0);
  EXPECT_THAT(Column(1), ElementsAre("S5", "S1", "S2", "S3", "S4"));
  // The numbers stay 0..4 in row order, so a move renumbers the rows rather than carrying the
  // moved row's old number along.
  EXPECT_THAT(Orders(), ElementsAre(0, 1, 2, 3, 4));
  EXPECT_TRUE(t.db.view.modified);
  EXPECT_THAT(RebuiltNames(), ElementsAre("S5", "S1", "S2", "S3", "S4"));
}

TEST_F(ServiceCommandsTest, MoveRowOneToFiveIsWhatTheRebuiltListShows) {
  // Row 0 to index 5 returns row 4. S1 ends last and the others move up one.
  EXPECT_EQ(MoveServiceTo(t.db, list, 0, 5), 4);
  EXPECT_THAT(Column(1), ElementsAre("S2", "S3", "S4", "S5", "S1"));
  EXPECT_THAT(Orders(), ElementsAre(0, 1, 2, 3, 4));
  EXPECT_THAT(RebuiltNames(), ElementsAre("S2", "S3", "S4", "S5", "S1"));
}

TEST_F(ServiceCommandsTest, SwitchExchangesTwoServicesAndTheirNumbers) {
  // Exchanges row 1 (S2) with index 5 (row 4, S5) and returns 4, the row S2 ends on.
  EXPECT_EQ(SwitchServices(t.db, list, 1, 5), 4);
  EXPECT_THAT(Column(1), ElementsAre("S1", "S5", "S3", "S4", "S2"));
  EXPECT_THAT(Orders(), ElementsAre(0, 1, 2, 3, 4));
  EXPECT_THAT(RebuiltNames(), ElementsAre("S1", "S5", "S3", "S4", "S2"));
}

TEST_F(ServiceCommandsTest, IndexDialogRefusalsChangeNothing) {
  // 0, 6 and -3 fall outside 1..5 for five rows. Each is refused with -1 and an "Invalid index"
  // prompt.
  for (int entered : {0, 6, -3})
    EXPECT_EQ(MoveServiceTo(t.db, list, 1, entered), -1);
  // Index 2 is row 1 itself, so the switch is refused with its own message.
  EXPECT_EQ(SwitchServices(t.db, list, 1, 2), -1);
  EXPECT_THAT(t.prompter.Texts(), ElementsAre("Invalid index", "Invalid index", "Invalid index",
                                              "Same to index selected"));
  EXPECT_THAT(Column(1), ElementsAre("S1", "S2", "S3", "S4", "S5"));
  // No refusal marks the database modified.
  EXPECT_FALSE(t.db.view.modified);
}

TEST_F(ServiceCommandsTest, MoveUpAndDownStopAtTheEnds) {
  // Row 0 cannot go up and the last row cannot go down; both return -1 without touching anything.
  EXPECT_EQ(MoveServiceUp(t.db, list, 0), -1);
  EXPECT_EQ(MoveServiceDown(t.db, list, 4), -1);
  EXPECT_FALSE(t.db.view.modified);
  // S1 goes down to row 1. Then S5 goes up from row 4 to row 3, giving S2 S1 S3 S5 S4.
  EXPECT_EQ(MoveServiceDown(t.db, list, 0), 1);
  EXPECT_EQ(MoveServiceUp(t.db, list, 4), 3);
  EXPECT_THAT(Column(1), ElementsAre("S2", "S1", "S3", "S5", "S4"));
  EXPECT_THAT(Orders(), ElementsAre(0, 1, 2, 3, 4));
}

TEST_F(ServiceCommandsTest, FilteredMoveDownPassesTheHiddenServices) {
  list.SetServiceTypeFilter(1);  // TV: S1, S3, S5
  EXPECT_THAT(Column(1), ElementsAre("S1", "S3", "S5"));
  // Among the visible TV rows, S1 swaps with S3, the next visible row, and passes the hidden S2.
  EXPECT_EQ(MoveServiceDown(t.db, list, 0), 1);
  EXPECT_THAT(Column(1), ElementsAre("S3", "S1", "S5"));
  list.SetServiceTypeFilter(2);
  // Unfiltered, S1 and S3 have exchanged places while S2 stays between them.
  EXPECT_THAT(Column(1), ElementsAre("S3", "S2", "S1", "S4", "S5"));
}

TEST_F(ServiceCommandsTest, DeletingSeveralRowsFreesThemAndClosesTheNumbering) {
  // The number of used service records, taken before the delete so the test can compare the count
  // after it.
  const int used = t.db.Area().tables[KindIndex(NodeKind::Service)].usedCount;
  // The rows are given unsorted: 3, 0 and 1 delete S4, S1 and S2, which frees three records.
  EXPECT_TRUE(DeleteServices(t.db, list, {3, 0, 1}));
  EXPECT_EQ(t.db.Area().tables[KindIndex(NodeKind::Service)].usedCount, used - 3);
  EXPECT_THAT(Column(1), ElementsAre("S3", "S5"));
  // The survivors S3 and S5 are renumbered 0 and 1 with no gap.
  EXPECT_THAT(Orders(), ElementsAre(0, 1));
  EXPECT_TRUE(t.db.view.modified);
  EXPECT_THAT(RebuiltNames(), ElementsAre("S3", "S5"));
  // The satellite's list keeps only what is left.
  EXPECT_EQ(ValidServiceCount(t.db.Navigator().Data(Satellite(0))->services), 3);
}

TEST_F(ServiceCommandsTest, DeleteOfARowThatIsNotThereStopsWithItsMessage) {
  // Row 9 does not exist, so the delete returns false with its message.
  EXPECT_FALSE(DeleteServices(t.db, list, {0, 9}));
  EXPECT_THAT(t.prompter.Texts(), ElementsAre("del failed 1"));
  EXPECT_FALSE(t.db.OrderOf(NodeKind::Service, 0));  // the first was freed before the stop
}

TEST_F(ServiceCommandsTest, EditRewritesTheSelectedRow) {
  // EditTarget gives the owner, position and mode for the form to open on row 2.
  const auto target = EditTarget(list, 2);
  ASSERT_TRUE(target);
  ServiceForm form(t.db, target->owner, target->position, target->mode);
  form.values.name = "Renamed";
  ASSERT_FALSE(form.Accept());
  ASSERT_TRUE(form.Write());
  // ServiceEdited rewrites row 2 in place and leaves the other rows as they were.
  ServiceEdited(list, 2, *target);
  EXPECT_THAT(Column(1), ElementsAre("S1", "S2", "Renamed", "S4", "S5"));
}

TEST_F(ServiceCommandsTest, InsertAndAppendOnlyUnderATransponder) {
  // Row 7 is past the five rows, so there is no edit target.
  EXPECT_FALSE(EditTarget(list, 7));
  // In the All Services view and the satellite view there is no insert target; only a
  // transponder's list gives one.
  list.FillServiceList(AllServices());
  EXPECT_FALSE(InsertTarget(t.db, list, 0));
  list.FillServiceList(Satellite(0));
  EXPECT_FALSE(InsertTarget(t.db, list, 0));
  list.FillServiceList(Tp(0, 0), Satellite(0));
  // Row -1 asks for an append at the end of the transponder.
  const auto append = InsertTarget(t.db, list, -1);
  ASSERT_TRUE(append);
  EXPECT_EQ(append->mode, ServiceEditMode::Append);
  // A real row gives an insert before it, at that row's position.
  const auto insert = InsertTarget(t.db, list, 2);
  ASSERT_TRUE(insert);
  EXPECT_EQ(insert->mode, ServiceEditMode::Insert);
  EXPECT_EQ(insert->position, 2);
}

struct TenServicesTest : ServiceCommandsTest {
  // Ten services numbered 0..9; the radio service on the other transponder holds 10.
  TenServicesTest() : ServiceCommandsTest(10) {}
};

TEST_F(TenServicesTest, AppendTakesTheNextOrderNumber) {
  // The other transponder's service holds 10; deleting it leaves 0..9.
  list.FillServiceList(Tp(0, 1), Satellite(0));
  // Deletes the radio service, which frees number 10.
  ASSERT_TRUE(DeleteServices(t.db, list, {0}));
  list.FillServiceList(Tp(0, 0), Satellite(0));
  InsertNamed(*InsertTarget(t.db, list, -1), "New");
  EXPECT_EQ(Column(1).back(), "New");
  // The appended service takes 10, one past the highest number left.
  EXPECT_EQ(Orders().back(), 10);
  EXPECT_EQ(list.RowCount(), 11);
}

// The transponder's services hold 3, 4, 5; the other transponder's 0, 1, 2.
std::vector<SatelliteSpec> NumberedFromThree() {
  // Lineup(3, 3) numbers S1..S3 3, 4, 5 and the radio service 6.
  std::vector<SatelliteSpec> lineup = Lineup(3, 3);
  auto& others = lineup[0].transponders[1].services;
  // Three copies of the radio service, renumbered 0..2 below, so 6 is free once more.
  others.assign(3, others[0]);
  for (int k = 0; k < 3; ++k)
    others[static_cast<std::size_t>(k)].order = k;
  return lineup;
}

struct NumberedFromThreeTest : ::testing::Test, Listed {
  NumberedFromThreeTest() : Listed(NumberedFromThree()) {}
};

TEST_F(NumberedFromThreeTest, InsertAtTheTopTakesTheFirstNumberAndPushesTheOthersUp) {
  list.BuildColumns(NodeKind::Service);
  list.FillServiceList(Tp(0, 0), Satellite(0));
  const auto target = InsertTarget(t.db, list, 0);
  ASSERT_TRUE(target);
  ServiceForm form(t.db, target->owner, target->position, target->mode);
  // The name is left at its default, "New Channel", which the column check expects.
  form.values.videoPid = form.values.audio1 = form.values.pcrPid = "100";
  ASSERT_FALSE(form.Accept());
  ASSERT_TRUE(form.Write());
  ServiceInserted(t.db, list, *target);
  EXPECT_THAT(Column(1), ElementsAre("New Channel", "S1", "S2", "S3"));
  std::vector<int> orders;
  for (int slot : Slots())
    orders.push_back(t.db.OrderOf(NodeKind::Service, slot).value_or(-1));
  // The new service takes 3, the first row's number. S1..S3 move up to 4, 5, 6, into the freed 6.
  EXPECT_THAT(orders, ElementsAre(3, 4, 5, 6));
}

// The transponder's services hold 0, 1, 2, 5, 6; the other transponder's one holds 3, so 4 is
// the first free number above them.
struct NumberedWithAGapTest : ::testing::Test, Listed {
  NumberedWithAGapTest() : Listed(WithAGap()) {
    list.BuildColumns(NodeKind::Service);
    list.FillServiceList(Tp(0, 0), Satellite(0));
  }
  static std::vector<SatelliteSpec> WithAGap() {
    // S4 and S5 move to 5 and 6, and the radio service to 3, leaving 4 as the only free number
    // below 7.
    std::vector<SatelliteSpec> lineup = Lineup(5);
    auto& services = lineup[0].transponders[0].services;
    services[3].order = 5;
    services[4].order = 6;
    lineup[0].transponders[1].services[0].order = 3;
    return lineup;
  }
  int OrderOfNamed(const std::string& name) const {
    // Searches the first 16 slots for the name and returns its number, or -99 when no slot holds
    // it.
    for (int slot = 0; slot < 16; ++slot) {
      if (t.db.ReadColumnByName(NodeKind::Service, slot, "Service Name") == name) {
        return t.db.OrderOf(NodeKind::Service, slot).value_or(-99);
      }
    }
    return -99;
  }
};

// Inserting before a row inserts into the receiver's numbering: the new service takes the
// row's number and the run of numbers after it, whichever transponder holds them, moves up by
// one into the first free number; the numbers above the gap stay.
TEST_F(NumberedWithAGapTest, InsertMovesOnlyTheRunUpToTheFirstFreeNumber) {
  // Inserts before row 1, S2, which holds number 1.
  const auto target = InsertTarget(t.db, list, 1);
  ASSERT_TRUE(target);
  ServiceForm form(t.db, target->owner, target->position, target->mode);
  form.values.name = "New";
  form.values.videoPid = form.values.audio1 = form.values.pcrPid = "100";
  ASSERT_FALSE(form.Accept());
  {
    // Write and ServiceInserted inside one StepScope, so the history records them as the single
    // step checked at the end.
    StepScope step(t.db);  // as the dialog and the script run it
    ASSERT_TRUE(form.Write());
    ServiceInserted(t.db, list, *target);
  }
  EXPECT_THAT(Column(1), ElementsAre("S1", "New", "S2", "S3", "S4", "S5"));
  std::vector<int> orders;
  for (int slot : Slots())
    orders.push_back(t.db.OrderOf(NodeKind::Service, slot).value_or(-1));
  // New takes 1. S2 moves 1 to 2 and S3 moves 2 to 3, while S4 and S5 keep 5 and 6 above the gap.
  EXPECT_THAT(orders, ElementsAre(0, 1, 2, 3, 5, 6));
  // The radio service on the other transponder is in the run and moves from 3 into the free 4.
  EXPECT_EQ(OrderOfNamed("Other"), 4);
  EXPECT_EQ(t.db.History().Steps(), 1u);
}

}  // namespace
}  // namespace kestravin
