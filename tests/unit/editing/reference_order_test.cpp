/*
 * Tests reordering the All Services list from a reference CSV file. The Ordered fixture builds the
 * service list, fills it from All Services and clears the modified flag. Apply writes the CSV to a
 * temporary file, applies it, refills the list and returns either the summary or the error text.
 * The tests compare that result, the names, the service IDs and the order within each
 * transponder's list. Every case starts from a fresh fixture, so an earlier apply cannot affect a
 * later one.
 */
#include "editing/reference_order.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing/list_csv.hpp"
#include "support/listed_database.hpp"
#include "support/temp_dir.hpp"

namespace kestravin {
namespace {

using testing::Listed;
using testing::SatelliteSpec;
using testing::TempDir;

// A database with its "All Services" list, and a reference list applied from a file.
struct Ordered : Listed {
  explicit Ordered(const std::vector<SatelliteSpec>& lineup = testing::SmallLineup())
      : Listed(lineup) {
    list.BuildColumns(NodeKind::Service);
    list.FillServiceList(AllServices());
    // Cleared so that a test sees only the changes made by applying a file.
    t.db.view.modified = false;
  }

  // "matched …", or the refusal.
  std::string Apply(const std::string& csv) {
    std::string error;
    const auto result = ApplyReferenceOrderFile(t.db, dir.WriteText("reference.csv", csv), error);
    list.FillServiceList(AllServices());
    return result ? ReferenceOrderSummary(*result) : error;
  }
  std::vector<std::string> Names() const { return Column(1); }
  // The names of a transponder's list as the navigator keeps it.
  std::vector<std::string> TpNames(int sat, int tp) {
    ServiceList tp_list(t.db);
    tp_list.BuildColumns(NodeKind::Service);
    tp_list.FillServiceList(Tp(sat, tp), Satellite(sat));
    std::vector<std::string> out;
    for (int r = 0; r < tp_list.RowCount(); ++r)
      out.push_back(tp_list.Cells(r).at(1));
    return out;
  }

  TempDir dir;
};

struct ReferenceOrderTest : ::testing::Test, Ordered {};

TEST_F(ReferenceOrderTest, AnExportOfTheListChangesNothing) {
  const std::vector<std::string> before = Names();
  // Applying the list's own export matches every row but leaves the order as it is, so nothing is
  // marked modified and no undo step is recorded.
  EXPECT_EQ(Apply(ServiceListCsv(list)), "matched 5 of 5; 0 services not in the list");
  EXPECT_EQ(Names(), before);
  EXPECT_FALSE(t.db.view.modified);
  EXPECT_FALSE(t.db.History().CanUndo());
}

TEST_F(ReferenceOrderTest, AReversedExportReversesTheOrderAsOneStep) {
  const std::string csv = ServiceListCsv(list);
  std::vector<std::string> lines;
  // Splits the export into lines that keep their CRLF endings. The header line then stays first
  // and the data lines are appended in reverse.
  for (std::size_t at = 0; at < csv.size();) {
    const std::size_t end = csv.find("\r\n", at) + 2;
    lines.push_back(csv.substr(at, end - at));
    at = end;
  }
  std::string reversed = lines[0];
  for (std::size_t i = lines.size() - 1; i > 0; --i)
    reversed += lines[i];
  const std::vector<std::string> before = Names();

  EXPECT_EQ(Apply(reversed), "matched 5 of 5; 0 services not in the list");
  EXPECT_EQ(Names(), std::vector<std::string>(before.rbegin(), before.rend()));
  // The new order also reaches each transponder's own list, here putting Bayern 3 before Das Erste
  // HD.
  EXPECT_EQ(TpNames(0, 0), (std::vector<std::string>{"Bayern 3", "Das Erste HD"}));
  EXPECT_TRUE(t.db.view.modified);
  EXPECT_EQ(t.db.History().UndoName(), "Order from Reference List");
  // A single undo restores the whole previous order.
  t.db.History().Undo(t.db);
  list.FillServiceList(AllServices());
  EXPECT_EQ(Names(), before);
}

// Names compare without blanks around them and without regard to case; unknown names match
// nothing.
TEST_F(ReferenceOrderTest, APartialListPutsTheNamedServicesFirst) {
  // "2 of 3" counts the file's rows that matched. The three services the file does not name keep
  // their current order after the matched ones.
  EXPECT_EQ(Apply("Service Name\r\n  rai 1 \r\nBAYERN 3\r\nNobody\r\n"),
            "matched 2 of 3; 3 services not in the list");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Rai 1", "Bayern 3", "Das Erste HD", "Sky Cinema",
                                               "Rai Radio 1"}));
}

// Two services of one name: the service ID with the transponder picks one, a bare name takes
// the first not matched yet, in the current order.
TEST(ReferenceOrder, IdsAndTransponderPickAmongEqualNames) {
  const std::vector<SatelliteSpec> lineup = {
      {"Astra 19.2E",
       192,
       {{11494, 0, 22000, {{"ÖRF 1", 1, 1}, {"News", 1, 2}, {"News", 1, 3}, {"Музыка", 0, 4}}}}}};
  struct Case {
    std::string csv;
    std::vector<std::string> sids;
    std::string summary;
  };
  const std::string tp = "TP_11494_H_22000 (Astra 19.2E)";
  // In the first case, ID 3 with the transponder picks the second News, Örf 1 matches ÖRF 1 by
  // name alone, and örf 1 with ID 9 matches nothing, giving IDs 3 and 1 followed by 2 and 4. In
  // the second, the News rows take IDs 2 and 3, the third News finds none left, and the Cyrillic
  // name matches regardless of case. In the third, the columns come in another order.
  const Case cases[] = {
      {"Service Name,Service ID,Transponder\nNews,3," + tp + "\nÖrf 1,,\nörf 1,9,\n",
       {"3", "1", "2", "4"},
       "matched 2 of 3; 2 services not in the list"},
      {"Service Name\nnews\nNEWS\nnews\nмузыка\n",
       {"2", "3", "4", "1"},
       "matched 3 of 4; 1 services not in the list"},
      // A wrong name does not stop the ID and transponder from matching.
      {"Transponder,Service ID,Service Name\n" + tp + ",4,Other\n",
       {"4", "1", "2", "3"},
       "matched 1 of 1; 3 services not in the list"},
  };
  for (const Case& c : cases) {
    Ordered fixture(lineup);
    EXPECT_EQ(fixture.Apply(c.csv), c.summary) << c.csv;
    EXPECT_EQ(fixture.Column(3), c.sids) << c.csv;
  }
}

TEST(ReferenceOrder, BadFilesAreRefusedWithTheirLineAndChangeNothing) {
  struct Case {
    std::string csv;
    std::string error;
  };
  const Case cases[] = {
      {"Name,Service ID\nRai 1,3401\n",
       "line 1: there is no \"Service Name\" column in the header row"},
      {"", "line 1: there is no \"Service Name\" column in the header row"},
      {"Service Name,Service ID\nRai 1,3401\nBayern 3\n",
       "line 3: 1 fields where the header row has 2"},
      {"Service Name\nRai 1\n\"Bayern\n3\nSky Cinema\n",
       "line 3: a quoted field is not closed before the end of the file"},
  };
  for (const Case& c : cases) {
    Ordered fixture;
    const std::vector<std::string> before = fixture.Names();
    const std::string path = fixture.dir.File("reference.csv");
    // Parse errors follow the quoted path and a comma, while the missing file below gets a colon
    // instead.
    EXPECT_EQ(fixture.Apply(c.csv), "\"" + path + "\", " + c.error);
    EXPECT_EQ(fixture.Names(), before);
    EXPECT_FALSE(fixture.t.db.view.modified);
    EXPECT_FALSE(fixture.t.db.History().CanUndo());
  }
  Ordered fixture;
  std::string error;
  EXPECT_FALSE(ApplyReferenceOrderFile(fixture.t.db, fixture.dir.File("missing.csv"), error));
  EXPECT_TRUE(error.starts_with("\"" + fixture.dir.File("missing.csv") + "\": ")) << error;
}

}  // namespace
}  // namespace kestravin
