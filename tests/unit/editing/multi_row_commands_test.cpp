/*
 * Tests commands on several selected service rows: moving up, down or to a 1-based row, working
 * out a drop target, sorting by a column and removing duplicates. Order numbers stay with
 * positions: a move changes which service holds which number, and the set of numbers stays the
 * same. Under a type filter only shown rows move. The fixtures check the shown rows, the full
 * unfiltered order, the rows selected afterwards, the order numbers, the undo steps and the
 * modified flag.
 */
#include "editing/multi_row_commands.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/service_commands.hpp"
#include "support/listed_database.hpp"

namespace kestravin {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::Listed;
using testing::SatelliteSpec;
using testing::ServiceSpec;

using Names = std::vector<std::string>;

// One transponder of S1..Sn (odd ones TV, even ones radio) numbered 0..n-1, and a second
// transponder with one service numbered n.
std::vector<SatelliteSpec> Lineup(int count) {
  std::vector<ServiceSpec> services;
  for (int k = 0; k < count; ++k) {
    // S1, S3 and so on get type 1, which filter value 1 shows. The others get type 0 and are
    // hidden by it.
    ServiceSpec s{"S" + std::to_string(k + 1), k % 2 == 0 ? 1 : 0, k + 1, 100, 101, 0, 0, 100};
    s.order = k;
    services.push_back(s);
  }
  // The second TP's service takes the number after the first TP's, so the first TP holds
  // 0..count-1.
  ServiceSpec other{"Other", 0, 99, 0, 200, 0, 0, 200};
  other.order = count;
  return {{"Sat", 192, {{11000, 0, 27500, services}, {12000, 1, 27500, {other}}}}};
}

struct MultiRowTest : ::testing::Test, Listed {
  explicit MultiRowTest(const std::vector<SatelliteSpec>& lineup) : Listed(lineup) {
    list.BuildColumns(NodeKind::Service);
    ShowTp();
  }
  void ShowTp() {
    t.db.Navigator().Select(Tp(0, 0));
    // The list is filled for the first transponder of the first satellite.
    list.FillServiceList(Tp(0, 0), Satellite(0));
  }
  // Every service of the first transponder as the database lists it now, no filter.
  Names AllNames() {
    ServiceList fresh(t.db);
    fresh.BuildColumns(NodeKind::Service);
    // The filter changes only while the separate list is filled and is then restored, so the list
    // under test keeps its filter.
    const int filter = t.db.view.serviceTypeFilter;
    t.db.view.serviceTypeFilter = 2;
    t.db.Navigator().SetServices(Satellite(0), {});
    fresh.FillServiceList(Tp(0, 0), Satellite(0));
    t.db.view.serviceTypeFilter = filter;
    Names out;
    for (int r = 0; r < fresh.RowCount(); ++r)
      out.push_back(fresh.Cells(r).at(1));
    return out;
  }
  // Slots come from Listed; -99 stands for a slot without an order number.
  std::vector<int> Orders() const {
    std::vector<int> out;
    for (int slot : Slots())
      out.push_back(t.db.OrderOf(NodeKind::Service, slot).value_or(-99));
    return out;
  }
};

enum class Op { Up, Down, To };

struct MoveCase {
  const char* what;
  int count;
  int filter;  // 2 both, 1 TV
  Op op;
  std::vector<int> rows;
  // A 1-based row: the selected rows end up starting there.
  int to;  // 1-based, for To
  Names shown;
  Names all;
  std::vector<int> selected;
};

// Example "the first and last row into the middle": S1 and S5 go to rows 2 and 3 (1-based), and
// the rest fill in order. That gives S2 S1 S5 S3 S4, with rows 1 and 2 selected afterwards.
const MoveCase kMoveCases[] = {
    {"up with the first row selected does nothing",
     5,
     2,
     Op::Up,
     {0, 1},
     0,
     {"S1", "S2", "S3", "S4", "S5"},
     {"S1", "S2", "S3", "S4", "S5"},
     {0, 1}},
    {"down with the last row selected does nothing",
     5,
     2,
     Op::Down,
     {3, 4},
     0,
     {"S1", "S2", "S3", "S4", "S5"},
     {"S1", "S2", "S3", "S4", "S5"},
     {3, 4}},
    {"up of separate rows",
     5,
     2,
     Op::Up,
     {3, 1},
     0,
     {"S2", "S1", "S4", "S3", "S5"},
     {"S2", "S1", "S4", "S3", "S5"},
     {0, 2}},
    {"down of a block",
     5,
     2,
     Op::Down,
     {1, 2},
     0,
     {"S1", "S4", "S2", "S3", "S5"},
     {"S1", "S4", "S2", "S3", "S5"},
     {2, 3}},
    {"a block from the top to the end",
     5,
     2,
     Op::To,
     {0, 1},
     4,
     {"S3", "S4", "S5", "S1", "S2"},
     {"S3", "S4", "S5", "S1", "S2"},
     {3, 4}},
    {"a block from the end to the top",
     5,
     2,
     Op::To,
     {3, 4},
     1,
     {"S4", "S5", "S1", "S2", "S3"},
     {"S4", "S5", "S1", "S2", "S3"},
     {0, 1}},
    {"the first and last row into the middle",
     5,
     2,
     Op::To,
     {0, 4},
     2,
     {"S2", "S1", "S5", "S3", "S4"},
     {"S2", "S1", "S5", "S3", "S4"},
     {1, 2}},
    {"one row already in place, the other comes up",
     5,
     2,
     Op::To,
     {1, 3},
     2,
     {"S1", "S2", "S4", "S3", "S5"},
     {"S1", "S2", "S4", "S3", "S5"},
     {1, 2}},
    {"a block already where it goes",
     5,
     2,
     Op::To,
     {1, 2},
     2,
     {"S1", "S2", "S3", "S4", "S5"},
     {"S1", "S2", "S3", "S4", "S5"},
     {1, 2}},
    // TV only: S1 S3 S5 (S7) shown, the radio services between them hidden.
    {"filtered up exchanges shown rows, hidden ones stay",
     5,
     1,
     Op::Up,
     {1, 2},
     0,
     {"S3", "S5", "S1"},
     {"S3", "S2", "S5", "S4", "S1"},
     {0, 1}},
    {"filtered block down shifts the hidden ones it passes",
     7,
     1,
     Op::To,
     {0, 1},
     2,
     {"S5", "S1", "S3", "S7"},
     {"S2", "S4", "S5", "S1", "S3", "S6", "S7"},
     {1, 2}},
    {"filtered block up shifts the hidden ones it passes",
     7,
     1,
     Op::To,
     {2, 3},
     1,
     {"S5", "S7", "S1", "S3"},
     {"S5", "S7", "S1", "S2", "S3", "S4", "S6"},
     {0, 1}},
};

class MoveRowsTest : public MultiRowTest, public ::testing::WithParamInterface<MoveCase> {
 public:
  // gtest allows GetParam in a parameterized fixture's constructor, so each case builds a lineup
  // of its own size.
  MoveRowsTest() : MultiRowTest(Lineup(GetParam().count)) {}
};

TEST_P(MoveRowsTest, ServicesMoveBetweenPositionsThatKeepTheirNumbers) {
  const MoveCase& c = GetParam();
  list.SetServiceTypeFilter(c.filter);
  const Names before = AllNames();
  std::vector<int> selected;
  if (c.op == Op::Up) selected = MoveRowsUp(t.db, list, c.rows);
  if (c.op == Op::Down) selected = MoveRowsDown(t.db, list, c.rows);
  // Every To case here must succeed; value() throws on a refusal.
  if (c.op == Op::To) selected = MoveRowsTo(t.db, list, c.rows, c.to).value();
  EXPECT_THAT(Column(1), ElementsAreArray(c.shown));
  EXPECT_THAT(selected, ElementsAreArray(c.selected));
  EXPECT_THAT(AllNames(), ElementsAreArray(c.all));
  // With both types shown again, the order numbers must read exactly 0..count-1.
  list.SetServiceTypeFilter(2);
  std::vector<int> numbers(static_cast<std::size_t>(c.count));
  for (int k = 0; k < c.count; ++k)
    numbers[static_cast<std::size_t>(k)] = k;
  EXPECT_THAT(Orders(), ElementsAreArray(numbers));
  // A case that leaves the full order unchanged must leave no step and no modified flag.
  const bool moved = c.all != before;
  EXPECT_EQ(t.db.view.modified, moved);
  EXPECT_EQ(t.db.History().Steps(), moved ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveRowsTest, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

struct FiveRowsTest : MultiRowTest {
  FiveRowsTest() : MultiRowTest(Lineup(5)) {}
};

TEST_F(FiveRowsTest, BlockTargetsOutsideTheShownRowsAreRefused) {
  // With 5 shown and 2 selected, the block can start at rows 1..4, so 5 and 0 are out of range.
  // Row 2 alone to 3 is its own 1-based row and is refused as the same index.
  EXPECT_FALSE(MoveRowsTo(t.db, list, {0, 1}, 5));  // 5 shown, 2 selected: 1..4
  EXPECT_FALSE(MoveRowsTo(t.db, list, {0, 1}, 0));
  EXPECT_FALSE(MoveRowsTo(t.db, list, {2}, 3));
  EXPECT_THAT(t.prompter.Texts(),
              ElementsAre("Invalid index", "Invalid index", "Same to index selected"));
  EXPECT_FALSE(t.db.view.modified);
}

TEST_F(FiveRowsTest, OneRowMovesAsTheSingleRowCommandsDo) {
  // Row 4 to 1 gives S5 S1 S2 S3 S4, then S5 goes down one. A one-row move is recorded under the
  // single-row command's undo name.
  EXPECT_THAT(MoveRowsTo(t.db, list, {4}, 1).value(), ElementsAre(0));
  EXPECT_THAT(MoveRowsDown(t.db, list, {0}), ElementsAre(1));
  EXPECT_THAT(Column(1), ElementsAre("S1", "S5", "S2", "S3", "S4"));
  EXPECT_EQ(t.db.History().UndoName(), "Move Channel Down");
}

TEST_F(FiveRowsTest, ABlockMoveIsOneUndoStep) {
  // S1, S3 and S5 fill rows 3..5 (1-based), and S2 and S4 close up ahead of them. The whole move
  // is one undo step.
  MoveRowsTo(t.db, list, {0, 2, 4}, 3);
  EXPECT_THAT(Column(1), ElementsAre("S2", "S4", "S1", "S3", "S5"));
  EXPECT_EQ(t.db.History().UndoName(), "Move Channels");
  t.db.History().Undo(t.db);
  list.Refill();
  EXPECT_THAT(Column(1), ElementsAre("S1", "S2", "S3", "S4", "S5"));
}

// The rule itself, spelled out with Move Channel: those that end above their row from the top
// down, then those that end below it from the bottom up, each to its final row.
void MoveOneByOne(ChannelDatabase& db, ServiceList& list, std::vector<int> rows, int to) {
  std::vector<int> slots;
  for (int row : rows)
    slots.push_back(list.SlotOf(row));
  const auto row_of = [&list](int slot) {
    for (int r = 0; r < list.RowCount(); ++r) {
      if (list.SlotOf(r) == slot) return r;
    }
    return -1;
  };
  const int n = static_cast<int>(slots.size());
  for (int k = 0; k < n; ++k) {
    // Rows are looked up by slot on each pass because earlier moves shift them. The k-th service's
    // final 0-based row is to - 1 + k, and MoveServiceTo takes it 1-based as to + k.
    const int row = row_of(slots[static_cast<std::size_t>(k)]);
    if (row > to - 1 + k) MoveServiceTo(db, list, row, to + k);
  }
  for (int k = n - 1; k >= 0; --k) {
    const int row = row_of(slots[static_cast<std::size_t>(k)]);
    if (row < to - 1 + k) MoveServiceTo(db, list, row, to + k);
  }
}

TEST(MoveRowsRuleTest, ABlockMoveIsTheSequenceOfSingleMovesUnderAFilter) {
  const std::pair<std::vector<int>, int> cases[] = {
      {{0, 2, 3}, 2}, {{1, 4}, 1}, {{0, 4}, 3}, {{2, 3}, 3}, {{0, 1, 4}, 2}};
  // Each case builds two fresh ten-service databases under the TV filter. It does the block move
  // on one and the single moves on the other, then compares the full unfiltered name columns.
  for (const auto& [rows, to] : cases) {
    Listed block(Lineup(10));
    Listed single(Lineup(10));
    for (Listed* l : {&block, &single}) {
      l->list.BuildColumns(NodeKind::Service);
      l->list.FillServiceList(l->Tp(0, 0), l->Satellite(0));
      l->list.SetServiceTypeFilter(1);  // S1 S3 S5 S7 S9 shown
    }
    ASSERT_TRUE(MoveRowsTo(block.t.db, block.list, rows, to));
    MoveOneByOne(single.t.db, single.list, rows, to);
    for (Listed* l : {&block, &single})
      l->list.SetServiceTypeFilter(2);
    EXPECT_EQ(block.Column(1), single.Column(1)) << "to " << to;
  }
}

TEST(DropTargetTest, RowsDroppedBeforeARowStartAtItsRowAmongTheRowsLeft) {
  struct Case {
    std::vector<int> rows;
    int before;
    int to;  // 0: nothing moves
  };
  // The result is the 1-based place of the row dropped before among the unselected rows. For {1,2}
  // before 6, the rows left are 0,3,4,5,6, where 6 is fifth, giving 5. Dropping right before or
  // right after the selection gives 0.
  const Case cases[] = {
      {{0, 1, 2}, 5, 3}, {{2, 5}, 0, 1}, {{1, 3}, 2, 2}, {{4}, 4, 0},
      {{4}, 5, 0},       {{1, 2}, 1, 0}, {{1, 2}, 6, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DropTarget(c.rows, c.before), c.to) << c.before;
}

// The first transponder's services hold 0, 2, 4, 6; the second's 1, 3, 5.
std::vector<SatelliteSpec> Interleaved() {
  std::vector<SatelliteSpec> lineup = Lineup(4);
  auto& mine = lineup[0].transponders[0].services;
  auto& others = lineup[0].transponders[1].services;
  // The second TP's single service is copied to three, renamed O1..O3 with Service IDs 90..92 and
  // numbered between the first TP's.
  others.assign(3, others[0]);
  for (int k = 0; k < 4; ++k)
    mine[static_cast<std::size_t>(k)].order = 2 * k;
  for (int k = 0; k < 3; ++k) {
    others[static_cast<std::size_t>(k)].order = 2 * k + 1;
    others[static_cast<std::size_t>(k)].name = "O" + std::to_string(k + 1);
    others[static_cast<std::size_t>(k)].sid = 90 + k;
  }
  return lineup;
}

struct InterleavedTest : MultiRowTest {
  InterleavedTest() : MultiRowTest(Interleaved()) {}
};

TEST_F(InterleavedTest, AListWithOrderGapsKeepsItsNumbersAndLeavesTheOthersAlone) {
  // On the transponder list, S3 and S4 move to the top and the four keep the numbers 0, 2, 4 and
  // 6.
  ASSERT_TRUE(MoveRowsTo(t.db, list, {2, 3}, 1));
  EXPECT_THAT(Column(1), ElementsAre("S3", "S4", "S1", "S2"));
  EXPECT_THAT(Orders(), ElementsAre(0, 2, 4, 6));
  list.FillServiceList(AllServices());
  EXPECT_THAT(Column(1), ElementsAre("S3", "O1", "S4", "O2", "S1", "O3", "S2"));
  // Under "All Services" the service order itself is rearranged.
  EXPECT_THAT(MoveRowsDown(t.db, list, {0, 2}), ElementsAre(1, 3));
  EXPECT_THAT(Column(1), ElementsAre("O1", "S3", "O2", "S4", "S1", "O3", "S2"));
  EXPECT_THAT(Orders(), ElementsAre(0, 1, 2, 3, 4, 5, 6));
}

// Names and Service IDs chosen so that text and number order differ.
std::vector<SatelliteSpec> Sortable() {
  // Lineup(0) leaves the first TP empty for the six named services. The second TP's service is
  // renumbered 6, after them.
  std::vector<SatelliteSpec> lineup = Lineup(0);
  auto& services = lineup[0].transponders[0].services;
  const std::vector<std::pair<std::string, int>> named = {
      {"beta", 10}, {"Alpha", 9}, {"gamma", 100}, {"alpha", 9}, {"Beta", 10}, {"delta", 2}};
  for (std::size_t k = 0; k < named.size(); ++k) {
    ServiceSpec s{named[k].first, 1, named[k].second, 100, 101, 0, 0, 100};
    s.type = k == 2 ? 0 : 1;  // gamma is a radio service
    s.order = static_cast<int>(k);
    services.push_back(s);
  }
  lineup[0].transponders[1].services[0].order = 6;
  return lineup;
}

struct SortTest : MultiRowTest {
  SortTest() : MultiRowTest(Sortable()) {}
};

TEST_F(SortTest, TextIgnoresCaseAndEqualValuesKeepTheirSequenceBothWays) {
  // Sorting is stable both ways: "Alpha" stays ahead of "alpha", and "beta" ahead of "Beta", in
  // the descending sort too.
  ASSERT_TRUE(SortRows(t.db, list, "Service Name", SortDirection::Ascending));
  EXPECT_THAT(Column(1), ElementsAre("Alpha", "alpha", "beta", "Beta", "delta", "gamma"));
  ASSERT_TRUE(SortRows(t.db, list, "Service Name", SortDirection::Descending));
  EXPECT_THAT(Column(1), ElementsAre("gamma", "delta", "beta", "Beta", "Alpha", "alpha"));
  // Sorting rearranges services among the same numbers 0..5.
  EXPECT_THAT(Orders(), ElementsAre(0, 1, 2, 3, 4, 5));
  EXPECT_EQ(t.db.History().UndoName(), "Sort Channels");
}

// Names alike for their first eleven letters, "Sky" among them, and two that differ only in
// case: the order comes from the whole name, however long the part they share.
TEST_F(SortTest, NamesAlikeAtTheStartSortByTheirWholeText) {
  const int name =
      FindField(t.db.Template(), NodeKind::Service, FieldList::Columns, "Service Name");
  const Names names = {"Sky Sport Bund 10", "Sky",         "sky sport bund 1", "Sky Sport 2",
                       "Sky Sport Bund 1",  "Sky Sport 10"};
  for (int row = 0; row < list.RowCount(); ++row) {
    ASSERT_TRUE(t.db.SetFieldIfChanged(NodeKind::Service, list.SlotOf(row), name,
                                       names[static_cast<std::size_t>(row)]));
  }
  ASSERT_TRUE(SortRows(t.db, list, "Service Name", SortDirection::Ascending));
  // "Sky Sport 10" comes before "Sky Sport 2" because text compares '1' before '2'. The two names
  // that differ only in case keep their row order in both directions.
  EXPECT_THAT(Column(1), ElementsAre("Sky", "Sky Sport 10", "Sky Sport 2", "sky sport bund 1",
                                     "Sky Sport Bund 1", "Sky Sport Bund 10"));
  ASSERT_TRUE(SortRows(t.db, list, "Service Name", SortDirection::Descending));
  EXPECT_THAT(Column(1), ElementsAre("Sky Sport Bund 10", "sky sport bund 1", "Sky Sport Bund 1",
                                     "Sky Sport 2", "Sky Sport 10", "Sky"));
}

TEST_F(SortTest, IntegersCompareAsNumbersAndHiddenRowsStay) {
  list.SetServiceTypeFilter(1);  // gamma (100) hidden at the third position
  // Service IDs compare as numbers: 10 after 9, with the 9s and the 10s each keeping their order.
  // Gamma stays third in the unfiltered list.
  ASSERT_TRUE(SortRows(t.db, list, "Service ID", SortDirection::Ascending));
  EXPECT_THAT(Column(1), ElementsAre("delta", "Alpha", "alpha", "beta", "Beta"));
  EXPECT_THAT(AllNames(), ElementsAre("delta", "Alpha", "gamma", "alpha", "beta", "Beta"));
}

TEST_F(SortTest, AColumnThatIsNotShownIsRefused) {
  // "Index" is not a shown column and "Nonsense" is no column, so both are refused without a
  // change.
  EXPECT_FALSE(SortRows(t.db, list, "Index", SortDirection::Ascending));
  EXPECT_FALSE(SortRows(t.db, list, "Nonsense", SortDirection::Ascending));
  EXPECT_FALSE(t.db.view.modified);
}

// Service ID 5 twice on the first TP (numbers 3 and 1), once on the second TP and once on
// another satellite; those two are not duplicates.
std::vector<SatelliteSpec> WithDuplicates() {
  auto service = [](const char* name, int sid, int order) {
    ServiceSpec s{name, 1, sid, 100, 101, 0, 0, 100};
    s.order = order;
    return s;
  };
  return {{"Sat",
           192,
           {{11000,
             0,
             27500,
             {service("Later", 5, 3), service("Kept", 5, 1), service("Own", 6, 0),
              service("Third", 5, 5)}},
            {12000, 1, 27500, {service("OtherTp", 5, 2)}}}},
          {"Sat2", 130, {{11000, 0, 27500, {service("OtherSat", 5, 4)}}}}};
}

struct DedupeTest : MultiRowTest {
  DedupeTest() : MultiRowTest(WithDuplicates()) {}
};

TEST_F(DedupeTest, TheLowestNumberStaysAndTheNumberingCloses) {
  // On the first TP, "Kept" (number 1) has the lowest number among the Service ID 5 services, so
  // "Later" (3) and "Third" (5) go. The numbers left, 0, 1, 2 and 4, close up to 0..3.
  EXPECT_EQ(RemoveDuplicateServices(t.db, list), 2);
  EXPECT_THAT(Column(1), ElementsAre("Own", "Kept"));
  list.FillServiceList(AllServices());
  EXPECT_THAT(Column(1), ElementsAre("Own", "Kept", "OtherTp", "OtherSat"));
  EXPECT_THAT(Orders(), ElementsAre(0, 1, 2, 3));
  EXPECT_TRUE(t.db.view.modified);
  // A second pass finds nothing, and the history still holds the single step of the first pass.
  EXPECT_EQ(RemoveDuplicateServices(t.db, list), 0);
  EXPECT_EQ(t.db.History().Steps(), 1u);
}

}  // namespace
}  // namespace kestravin
