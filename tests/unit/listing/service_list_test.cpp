/*
 * Checks how the service list turns a channel database into rows. The tests cover template columns
 * and widths, the display form of each cell, the type and name filters, and order-number sequence
 * on all-services, satellite and TP nodes. They also cover cached satellite lists, row refreshes
 * with listener events, and find with wrap-around. Each test calls BuildColumns before any fill,
 * then reads back cells, positions, slots or prompter messages.
 */
#include "listing/service_list.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "listing/cell_format.hpp"
#include "support/database_fixture.hpp"
#include "support/listed_database.hpp"

namespace kestravin {
namespace {

using ::testing::ElementsAre;
using testing::Listed;
using testing::SatelliteSpec;
using testing::ServiceSpec;
using testing::TestDatabase;

// Sets one property of a service field, as a damaged or differently made template has it.
template <typename Value>
void SetServiceField(ChannelDatabase& db, std::string_view name, Value FieldDef::*property,
                     std::type_identity_t<Value> value) {
  // Finds the field by name among the declarations and changes one property through ChangeLayout.
  // Value is deduced only from the member pointer, so a literal such as "SERVICE NAME" or 1
  // converts to the member's own type.
  const int index = FindField(db.Template(), NodeKind::Service, FieldList::Declarations, name);
  db.Template().ChangeLayout(NodeKind::Service, [&](NodeLayout& layout) {
    layout.fields.at(static_cast<std::size_t>(index)).*property = value;
  });
}

// One satellite, two TPs; the order numbers do not follow the slots.
std::vector<SatelliteSpec> ShuffledLineup() {
  // The second field is the type: 1 shows as TV and 0 as Radio. Order numbers run TV A, Radio A,
  // Radio B, TV B, Radio C.
  ServiceSpec tv_a{"TV A", 1};
  ServiceSpec tv_b{"TV B", 1};
  ServiceSpec radio_a{"Radio A", 0};
  ServiceSpec radio_b{"Radio B", 0};
  ServiceSpec radio_c{"Radio C", 0};
  tv_a.order = 0;
  radio_a.order = 1;
  radio_b.order = 2;
  tv_b.order = 3;
  radio_c.order = 4;
  return {{"Thor 1W",
           3590,
           {{10778, 1, 24500, {radio_c, tv_b, radio_a}}, {11216, 0, 24500, {tv_a, radio_b}}}}};
}

// Uses the Listed helper's default lineup, which holds the five services on Astra 19.2E and
// Hotbird 13E shown in the expected rows below.
struct ServiceListTest : ::testing::Test, Listed {};

struct ShuffledServiceListTest : ::testing::Test, Listed {
  ShuffledServiceListTest() : Listed(ShuffledLineup()) {}
};

TEST_F(ServiceListTest, ColumnsFollowTheColumnListWithTheirWidths) {
  SetServiceField(t.db, "Factory", &FieldDef::masked, 1);  // leaves positions 1 to 11
  SetServiceField(t.db, "Service Name", &FieldDef::name, "SERVICE NAME");
  list.BuildColumns(NodeKind::Service);
  std::vector<std::pair<std::string, int>> seen;
  for (const ListColumn& c : list.Columns())
    seen.emplace_back(c.header, c.width);
  // The renamed header keeps the Service Name width of 114, and Transponder is the widest column
  // at 200.
  const std::vector<std::pair<std::string, int>> expected = {
      {"Index", 44},     {"SERVICE NAME", 114},   {"Service Type", 85}, {"Service ID", 76},
      {"Video Pid", 70}, {"Audio Pid1", 73},      {"Audio Pid2", 73},   {"Audio Pid3", 73},
      {"PCR Pid", 58},   {"Favorite Groups", 95}, {"Scramble", 60},     {"Transponder", 200}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(ColumnWidth("factory"), 60);
  EXPECT_EQ(ColumnWidth("Parental Lock"), 70);
}

TEST_F(ServiceListTest, AllServicesRowsShowEveryCellInItsDisplayForm) {
  list.BuildColumns(NodeKind::Service);
  list.FillServiceList(AllServices());
  // Favorite groups print one slot for each of the low eight bits, a digit where the bit is set
  // and _ otherwise. The transponder cell names the TP by frequency, polarity and symbol rate,
  // followed by its satellite and orbit.
  const std::vector<std::vector<std::string>> expected = {
      {"  1", "Das Erste HD", "TV", "10301", "5101", "5102", "5103", "0", "5101",
       "1 _ 3 _ _ _ _ _ ", "No", "TP_11494_H_22000 (Astra 19.2E)", "0"},
      {"  2", "Bayern 3", "Radio", "10302", "8191", "5202", "0", "0", "5202", "_ _ _ _ _ _ _ _ ",
       "No", "TP_11494_H_22000 (Astra 19.2E)", "0"},
      {"  3", "Sky Cinema", "TV", "20", "511", "512", "0", "0", "511", "_ _ _ _ _ _ _ _ ", "Yes",
       "TP_12187_V_27500 (Astra 19.2E)", "0"},
      {"  4", "Rai 1", "TV", "3401", "512", "650", "651", "652", "512", "_ _ _ _ _ _ _ 8 ", "No",
       "TP_10992_V_27500 (Hotbird 13E)", "0"},
      {"  5", "Rai Radio 1", "Radio", "3411", "8191", "700", "0", "0", "700", "_ _ _ _ _ _ _ _ ",
       "No", "TP_10992_V_27500 (Hotbird 13E)", "0"},
  };
  ASSERT_EQ(list.RowCount(), 5);
  for (int r = 0; r < list.RowCount(); ++r)
    EXPECT_EQ(list.Cells(r), expected[static_cast<std::size_t>(r)]);
  EXPECT_THAT(Positions(), ElementsAre(0, 1, 2, 3, 4));
  EXPECT_TRUE(t.prompter.messages.empty());
}

TEST_F(ServiceListTest, FormatCellByPosition) {
  struct Case {
    const char* value;
    int pos;
    const char* cell;
  };
  // Type and scramble cells match the raw text exactly, so "2" and "01" show empty. 5 has bits 0
  // and 2 set, giving groups 1 and 3, while 256 has none of the low eight bits set. Position 11
  // reads the value as a transponder slot, and position 12 shows the raw text.
  const Case cases[] = {
      {"1", 2, "TV"},
      {"0", 2, "Radio"},
      {"2", 2, ""},
      {"5", 9, "1 _ 3 _ _ _ _ _ "},
      {"255", 9, "1 2 3 4 5 6 7 8 "},
      {"256", 9, "_ _ _ _ _ _ _ _ "},
      {"0", 10, "No"},
      {"1", 10, "Yes"},
      {"01", 10, ""},
      {"0", 11, "TP_11494_H_22000 (Astra 19.2E)"},
      {"2", 11, "TP_10992_V_27500 (Hotbird 13E)"},
      {"3", 11, ""},  // no such transponder slot
      {"Rai 1", 1, "Rai 1"},
      {"1", 12, "1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatCell(t.db, c.value, c.pos), c.cell) << c.value << " at " << c.pos;
}

TEST_F(ServiceListTest, FormatCellTransponderIsEmptyWhenItsSatelliteIsGone) {
  // Freeing satellite 1 (Hotbird) leaves TP slot 2 without a satellite, while slot 0 on Astra
  // still resolves.
  t.db.FreeNode(NodeKind::Satellite, 1);
  EXPECT_EQ(FormatCell(t.db, "2", 11), "");
  EXPECT_EQ(FormatCell(t.db, "0", 11), "TP_11494_H_22000 (Astra 19.2E)");
}

TEST_F(ServiceListTest, HiddenOrUnreadableFieldLeavesNoCell) {
  struct Case {
    const char* what;
    std::function<void(ChannelDatabase&)> vary;
    bool in_headers;
  };
  // A masked field loses both its header and its cell. An unreadable one keeps its header but
  // gives no cell, so in either case every later cell shifts left by one.
  const Case cases[] = {
      {"masked",
       [](ChannelDatabase& db) { SetServiceField(db, "Service ID", &FieldDef::masked, 1); }, false},
      // Past the end of the record area: "Out of Range" and no value.
      {"unreadable",
       [](ChannelDatabase& db) {
         SetServiceField(db, "Service ID", &FieldDef::wordIndex, 1 << 20);
       },
       true},
  };
  for (const Case& c : cases) {
    Listed fresh;
    c.vary(fresh.t.db);
    fresh.list.BuildColumns(NodeKind::Service);
    fresh.list.FillServiceList(fresh.AllServices());
    const auto& headers = fresh.Headers();
    EXPECT_EQ(std::count(headers.begin(), headers.end(), "Service ID"), c.in_headers ? 1 : 0)
        << c.what;
    ASSERT_EQ(fresh.list.RowCount(), 5) << c.what;
    // The video PID moves into the third field column.
    EXPECT_THAT(fresh.list.Cells(0),
                ElementsAre("  1", "Das Erste HD", "TV", "5101", "5102", "5103", "0", "5101",
                            "1 _ 3 _ _ _ _ _ ", "No", "TP_11494_H_22000 (Astra 19.2E)", "0"))
        << c.what;
  }
}

TEST_F(ServiceListTest, TypeFilterHidesOtherTypesAndIndexCountsShownRows) {
  ServiceSpec scrambled_radio{"Beta", 0};
  scrambled_radio.scramble = 1;
  Listed amos(
      {{"Amos 4W", 3560, {{11140, 0, 27500, {{"Alpha", 1}, scrambled_radio, {"Gamma", 0}}}}}});
  ChannelDatabase& db = amos.t.db;
  // The type read two bits wide takes in the scramble bit: the scrambled radio service reads 2.
  SetServiceField(db, "Service Type", &FieldDef::unitWidth, 2);
  amos.list.BuildColumns(NodeKind::Service);
  struct Case {
    int filter;
    std::vector<std::vector<std::string>> firstCells;  // Index, name, type
  };
  // Filter 2 shows every type, and the unknown type value gives an empty cell. Filters 0 and 1
  // both drop Beta. Index numbers count only the rows shown.
  const Case cases[] = {
      {1, {{"  1", "Alpha", "TV"}}},
      {0, {{"  1", "Gamma", "Radio"}}},
      {2, {{"  1", "Alpha", "TV"}, {"  2", "Beta", ""}, {"  3", "Gamma", "Radio"}}},
  };
  for (const Case& c : cases) {
    db.view.serviceTypeFilter = c.filter;
    amos.list.FillServiceList(amos.AllServices());
    std::vector<std::vector<std::string>> seen;
    for (int r = 0; r < amos.list.RowCount(); ++r) {
      const std::vector<std::string> cells = amos.list.Cells(r);
      seen.emplace_back(cells.begin(), cells.begin() + 3);
    }
    EXPECT_EQ(seen, c.firstCells) << c.filter;
  }
  // Without a "Service Type" in the column list nothing passes a type filter.
  SetServiceField(db, "Service Type", &FieldDef::name, "Kind");
  db.view.serviceTypeFilter = 1;
  amos.list.FillServiceList(amos.AllServices());
  EXPECT_EQ(amos.list.RowCount(), 0);
}

TEST_F(ShuffledServiceListTest, RadioFilterOnAllServicesRunsInOrderNumberSequence) {
  list.BuildColumns(NodeKind::Service);
  // Filter 0 keeps the three radios. They come in order-number sequence, so Positions gives their
  // order numbers 1, 2, 4 rather than slot order.
  t.db.view.serviceTypeFilter = 0;
  list.FillServiceList(AllServices());
  EXPECT_THAT(Column(0), ElementsAre("  1", "  2", "  3"));
  EXPECT_THAT(Column(1), ElementsAre("Radio A", "Radio B", "Radio C"));
  EXPECT_THAT(Positions(), ElementsAre(1, 2, 4));
  // Slots follow the loading order: Radio C 0, TV B 1, Radio A 2, TV A 3, Radio B 4.
  EXPECT_THAT(Slots(), ElementsAre(2, 4, 0));
}

TEST_F(ShuffledServiceListTest, SatelliteAndTpListsRunInOrderAndStayInTheirItems) {
  list.BuildColumns(NodeKind::Service);
  NavigatorTree& tree = t.db.Navigator();
  const ItemId sat = Satellite(0);
  const ItemId first_tp = Tp(0, 0);
  ASSERT_TRUE(tree.Data(sat)->services.empty());

  // No parent given and no selection: the TP's own satellite lists the services first.
  list.FillServiceList(first_tp);
  EXPECT_THAT(Column(1), ElementsAre("Radio A", "TV B", "Radio C"));
  EXPECT_THAT(tree.Data(first_tp)->services, ElementsAre(2, 1, 0));
  // The satellite's list holds slots in order-number sequence: TV A 3, Radio A 2, Radio B 4, TV B
  // 1, Radio C 0. The TP keeps its own three slots in the same sequence, and the satellite turns
  // bold once its list is built.
  EXPECT_THAT(tree.Data(sat)->services, ElementsAre(3, 2, 4, 1, 0));
  EXPECT_TRUE(tree.Data(sat)->Bold());

  // With a TP selected, the fill shows that TP's services and records it as the current node.
  tree.Select(Tp(0, 1));
  list.FillServiceList(Tp(0, 1));
  EXPECT_THAT(Column(1), ElementsAre("TV A", "Radio B"));
  EXPECT_EQ(list.CurrentNode(), Tp(0, 1));

  // A satellite filled with no parent item lists all its services, numbered from 1.
  list.FillServiceList(sat, kNoItem);
  EXPECT_THAT(Column(1), ElementsAre("TV A", "Radio A", "Radio B", "TV B", "Radio C"));
  EXPECT_THAT(Column(0), ElementsAre("  1", "  2", "  3", "  4", "  5"));
}

TEST_F(ServiceListTest, TpListComesFromItsSatellitesCachedList) {
  list.BuildColumns(NodeKind::Service);
  const ItemId sat = Satellite(0);
  t.db.Navigator().SetServices(sat, {1});  // a cached list that knows only "Bayern 3"
  // The TP rows come from the satellite's cached list, so Das Erste HD, also on this TP, is left
  // out.
  list.FillServiceList(Tp(0, 0), sat);
  EXPECT_THAT(Column(1), ElementsAre("Bayern 3"));
}

TEST_F(ServiceListTest, FieldAtPositionZeroStopsTheFill) {
  // A field at position 0 makes the fill report "pos 0 error!" through the prompter and leaves no
  // rows.
  SetServiceField(t.db, "Service ID", &FieldDef::pos, 0);
  list.BuildColumns(NodeKind::Service);
  list.FillServiceList(AllServices());
  EXPECT_THAT(t.prompter.Texts(), ElementsAre("pos 0 error!"));
  EXPECT_EQ(list.RowCount(), 0);
}

TEST_F(ServiceListTest, FilterChangeRefillsTheCurrentNode) {
  list.BuildColumns(NodeKind::Service);
  list.FillServiceList(AllServices());
  // Changing the filter refills the node last filled, here all services, and stores the new filter
  // in the view.
  list.SetServiceTypeFilter(0);
  EXPECT_THAT(Column(1), ElementsAre("Bayern 3", "Rai Radio 1"));
  EXPECT_EQ(t.db.view.serviceTypeFilter, 0);

  // After a fill with no item, setting the same filter does nothing. Setting a new one reports
  // "error!", leaves no rows, and still stores the filter.
  list.FillServiceList(kNoItem);
  list.SetServiceTypeFilter(0);  // unchanged: nothing happens
  EXPECT_TRUE(t.prompter.messages.empty());
  list.SetServiceTypeFilter(1);
  EXPECT_THAT(t.prompter.Texts(), ElementsAre("error!"));
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_EQ(t.db.view.serviceTypeFilter, 1);
}

TEST_F(ServiceListTest, NameFilterShowsNamesContainingTheTextWithTheTypeFilter) {
  list.BuildColumns(NodeKind::Service);
  list.FillServiceList(AllServices());
  // Names match case-insensitively on a contained substring, and the type filter still applies on
  // top. An empty text removes the name filter.
  list.SetNameFilter("RA");
  EXPECT_THAT(Column(1), ElementsAre("Rai 1", "Rai Radio 1"));
  EXPECT_THAT(Column(0), ElementsAre("  1", "  2"));
  list.SetServiceTypeFilter(0);
  EXPECT_THAT(Column(1), ElementsAre("Rai Radio 1"));
  list.SetServiceTypeFilter(2);
  list.SetNameFilter("nothing like it");
  EXPECT_EQ(list.RowCount(), 0);
  list.SetNameFilter("");
  EXPECT_EQ(list.RowCount(), 5);
}

TEST_F(ServiceListTest, RefreshRowsRewritesInPlaceAndAppendsPastTheEnd) {
  list.BuildColumns(NodeKind::Service);
  const ItemId tp = Tp(0, 0);
  // Filter 0 on the first TP shows only Bayern 3, because Das Erste HD is TV.
  t.db.view.serviceTypeFilter = 0;
  list.FillServiceList(tp);
  ASSERT_THAT(Column(1), ElementsAre("Bayern 3"));

  std::vector<std::tuple<ServiceListEvent, int, int>> events;
  list.SetListener(
      [&events](const ServiceListChange& c) { events.emplace_back(c.event, c.first, c.last); });
  t.db.view.serviceTypeFilter = 2;
  const int name =
      FindField(t.db.Template(), NodeKind::Service, FieldList::Columns, "Service Name");
  ASSERT_TRUE(t.db.SetFieldIfChanged(NodeKind::Service, 0, name, "Das Erste"));
  // With the filter widened to all types, the refresh rewrites row 0 in place and reports it as
  // Changed. The row past the old end is then reported as AboutToAppend followed by Appended.
  list.RefreshRows(0, 1, 0, tp);

  EXPECT_THAT(Column(0), ElementsAre("  1", "  2"));
  EXPECT_THAT(Column(1), ElementsAre("Das Erste", "Bayern 3"));
  EXPECT_THAT(Positions(), ElementsAre(0, 1));
  EXPECT_THAT(events, ElementsAre(std::tuple{ServiceListEvent::Changed, 0, 0},
                                  std::tuple{ServiceListEvent::AboutToAppend, 1, 1},
                                  std::tuple{ServiceListEvent::Appended, 1, 1}));
}

TEST_F(ServiceListTest, FindSearchesTheFirstFieldColumn) {
  list.BuildColumns(NodeKind::Service);
  list.FillServiceList(AllServices());
  // Rows: Das Erste HD, Bayern 3, Sky Cinema, Rai 1, Rai Radio 1.
  struct Step {
    bool next;  // F3 or "Next"; otherwise a new find from `from`
    const char* text;
    bool partial;
    int from;
    int row;
    int nextRow;
  };
  // Exact matches ignore case: "rai 1" finds Rai 1, but "Bayern" alone does not match Bayern 3.
  // FindNextRow is the found row plus one, or 0 after a miss. A next search resumes from there and
  // wraps to row 0 past the end.
  const Step steps[] = {
      {false, "rai 1", false, -1, 3, 4},
      {false, "RAI", true, 0, 3, 4},
      {false, "rai", true, 4, 4, 5},  // the last row is searched too
      {false, "Bayern", false, 0, -1, 0},
      {true, "rai", true, 0, 3, 4},  // a new text starts at row 0
      {true, "rai", true, 0, 4, 5},
      {true, "rai", true, 0, 3, 4},  // wraps around to row 0
      {true, "Sky Cinema", false, 0, 2, 3},
      {true, "Sky Cinema", false, 0, 2, 3},  // the only match, found again after the wrap
      {true, "arte", true, 0, -1, 0},
  };
  for (const Step& s : steps) {
    const int row = s.next ? list.FindNextService(s.text, s.partial)
                           : list.FindService(s.text, s.partial, s.from);
    EXPECT_EQ(row, s.row) << s.text;
    EXPECT_EQ(list.FindNextRow(), s.nextRow) << s.text;
    EXPECT_EQ(list.FindText(), s.text);
  }
}

}  // namespace
}  // namespace kestravin
