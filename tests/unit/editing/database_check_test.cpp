/*
 * Tests CheckDatabase. A clean two-satellite lineup reports nothing, and each case spoils a fresh
 * copy in one way, expecting exactly one problem of the matching kind and text. Broken extends
 * TestDatabase with a lookup of a service slot by name, a lookup of a transponder item by
 * satellite and position, a field write that must succeed, and a layout whose PCR field is one bit
 * wider. A problem also carries the tree item or the slot and row it concerns.
 */
#include "editing/database_check.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/database_fixture.hpp"
#include "support/file_io.hpp"
#include "template/template_parser.hpp"

namespace kestravin {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::SatelliteSpec;
using testing::ServiceSpec;
using testing::TestDatabase;

ServiceSpec Named(const char* name, int sid, int order) {
  ServiceSpec s{name, 1, sid, 100, 101, 0, 0, 100};
  s.order = order;
  return s;
}

// A clean lineup: the same tuning and Service ID on another satellite are no problem; the
// third TP of "Sat" is empty.
std::vector<SatelliteSpec> Clean() {
  return {{"Sat",
           192,
           {{11000, 0, 27500, {Named("A", 1, 0), Named("B", 2, 1)}},
            {12000, 1, 27500, {Named("C", 3, 2)}},
            {13000, 0, 27500, {}}}},
          {"Sat2", 130, {{11000, 0, 27500, {Named("D", 1, 3)}}}}};
}

struct Broken : TestDatabase {
  Broken() : TestDatabase(Clean()) {}

  // Scans every slot of the service table and returns the first whose name matches, or -1 when
  // none does.
  int Slot(const std::string& name) const {
    const SlotTable& table = db.Area().tables[KindIndex(NodeKind::Service)];
    for (int slot = 0; slot < table.Capacity(); ++slot) {
      if (db.ReadColumnByName(NodeKind::Service, slot, "Service Name") == name) return slot;
    }
    return -1;
  }
  // Both positions are 0-based: first the satellite under the satellite root, then the transponder
  // under it.
  ItemId Tp(int sat, int n) const {
    const NavigatorTree& tree = db.Navigator();
    return tree.NthChild(tree.NthChild(tree.FindRoot(TreeItemKind::SatelliteRoot), sat), n);
  }
  // The field is found by name among the template's columns. The test fails when SetFieldIfChanged
  // returns false.
  void Write(NodeKind kind, int slot, const char* field, const std::string& value) {
    ASSERT_TRUE(db.SetFieldIfChanged(
        kind, slot, FindField(db.Template(), kind, FieldList::Columns, field), value));
  }
  // The sample layout with a PCR field one bit wider, so that it can hold more than 8191.
  void WidenPcr() {
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(KESTRAVIN_SAMPLE_TEMPLATE, bytes));
    std::string text(bytes.begin(), bytes.end());
    const auto replace = [&text](const std::string& from, const std::string& to) {
      const auto at = text.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
    };
    // The extra PCR bit is taken from spare3, so the widths still add up to the same total.
    replace("pcr_pid:13", "pcr_pid:14");
    replace("spare3:3", "spare3:2");
    // The edited text is parsed into the database's own template, replacing its layout in place.
    ASSERT_TRUE(ParseTemplateText(text, db.Template(), prompter));
  }
};

struct CheckCase {
  ProblemKind kind;
  std::function<void(Broken&)> spoil;
  std::string text;
};

TEST(DatabaseCheckTest, EachKindOfProblemIsFoundAndNamesWhatItConcerns) {
  const std::vector<CheckCase> cases = {
      {ProblemKind::MissingSatellite,
       [](Broken& b) { b.Write(NodeKind::Service, b.Slot("C"), "sat_id", "77"); },
       "service \"C\" (row 3): its satellite (id 77) does not exist"},
      {ProblemKind::MissingTransponder,
       [](Broken& b) { b.Write(NodeKind::Service, b.Slot("C"), "Transponder", "999"); },
       "service \"C\" (row 3): its TP (id 999) does not exist on satellite \"Sat\""},
      {ProblemKind::ListedTwice,
       [](Broken& b) {
         // The third TP gets the second TP's id, so service C is listed under two TPs.
         b.db.Navigator().Data(b.Tp(0, 2))->tpId = b.db.Navigator().Data(b.Tp(0, 1))->tpId;
       },
       "service \"C\" (row 3): listed under 2 TPs on satellite \"Sat\""},
      {ProblemKind::InNoList, [](Broken& b) { b.db.SetOrder(NodeKind::Service, b.Slot("D"), 50); },
       "service \"D\" (order number 50): in no list: \"All Services\" has no row for its number"},
      {ProblemKind::DuplicateService,
       [](Broken& b) { b.Write(NodeKind::Service, b.Slot("B"), "Service ID", "1"); },
       "service \"B\" (row 2): repeats service \"A\" (row 1) (Service ID 1)"},
      {ProblemKind::DuplicateTransponder,
       [](Broken& b) {
         // The empty third TP gets frequency 11000, so it now matches the first TP's 11000 H
         // 27500.
         b.Write(NodeKind::Transponder, b.db.Navigator().Data(b.Tp(0, 2))->slot, "frq", "11000");
       },
       "satellite \"Sat\": TP \"[ 3 ]  TP_13000_H_27500\" repeats the frequency, polarisation "
       "and symbol rate of \"[ 1 ]  TP_11000_H_27500\""},
      {ProblemKind::PidOutOfRange,
       [](Broken& b) {
         // WidenPcr lets the field store 9000, which lies above the 0..8191 the check allows.
         b.WidenPcr();
         b.Write(NodeKind::Service, b.Slot("C"), "PCR Pid", "9000");
       },
       "service \"C\" (row 3): PCR Pid 9000 is outside 0..8191"},
      {ProblemKind::OrderNotUnique,
       [](Broken& b) { b.db.SetOrder(NodeKind::Service, b.Slot("D"), 2); },
       "service \"D\" (order number 2): order number 2 is held by 2 services"},
  };
  EXPECT_THAT(CheckDatabase(Broken().db), IsEmpty());
  for (const CheckCase& c : cases) {
    // A fresh Broken per case keeps one case's spoiling out of the next.
    Broken b;
    c.spoil(b);
    const std::vector<CheckProblem> problems = CheckDatabase(b.db);
    ASSERT_EQ(problems.size(), 1u) << c.text;
    EXPECT_EQ(problems[0].kind, c.kind) << c.text;
    EXPECT_EQ(problems[0].text, c.text);
  }
}

TEST(DatabaseCheckTest, AProblemPointsAtItsRowOrItem) {
  Broken b;
  // Two faults at once: B points at a missing TP, and the third TP becomes 12000 with polarisation
  // 1, the same as the second.
  b.Write(NodeKind::Service, b.Slot("B"), "Transponder", "999");
  b.Write(NodeKind::Transponder, b.db.Navigator().Data(b.Tp(0, 2))->slot, "frq", "12000");
  b.Write(NodeKind::Transponder, b.db.Navigator().Data(b.Tp(0, 2))->slot, "pol", "1");
  const std::vector<CheckProblem> problems = CheckDatabase(b.db);
  ASSERT_EQ(problems.size(), 2u);
  // The transponder problem comes first and points at the tree item with slot -1. The service
  // problem gives B's slot and 0-based row 1, although its text says "row 2".
  EXPECT_EQ(problems[0].item, b.Tp(0, 2));
  EXPECT_EQ(problems[0].slot, -1);
  EXPECT_EQ(problems[1].slot, b.Slot("B"));
  EXPECT_EQ(problems[1].row, 1);
}

}  // namespace
}  // namespace kestravin
