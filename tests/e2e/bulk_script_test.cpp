// Script lines on many services at once, on copies of the demo image's user database.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "demo_suite.hpp"
#include "support/file_io.hpp"
#include "support/temp_dir.hpp"

namespace kestravin {
namespace {

using testing::CommandResult;
using testing::TempDir;

// Runs the sample program with the given arguments. input is the text handed to it, used as the
// script where Run passes "-".
CommandResult Cli(std::vector<std::string> args, const std::string& input = {}) {
  return testing::SampleCli(std::move(args), input);
}

class BulkScript : public testing::DemoSuite {
 protected:
  // Runs the script on a fresh copy of the demo and keeps the copy.
  CommandResult Run(const std::string& script) {
    // Each run starts from a fresh copy, so one case's edits never reach the next. copy_ is kept
    // for Rows() to read afterwards.
    copy_ = work_.Write("copy.bin", testing::ReadBytes(Demo()));
    // Opens the user chunk and writes the result back into the user chunk alone.
    return Cli({"edit", copy_, "-", "--chunk", "user", "--write", "user"}, script);
  }
  static nlohmann::json List(const std::string& file, const std::string& node) {
    const CommandResult listed = Cli({"list", file, "--chunk", "user", "--node", node});
    EXPECT_EQ(listed.status, 0) << listed.err;
    // Parses without throwing on bad output; the status check above reports a failed command.
    return nlohmann::json::parse(listed.out, nullptr, false);
  }
  nlohmann::json Rows(const std::string& node) const { return List(copy_, node)["rows"]; }
  static nlohmann::json DemoRows(const std::string& node) { return List(Demo(), node)["rows"]; }
  // One column of every row, by its header.
  static std::vector<std::string> Column(const nlohmann::json& rows, const std::string& header) {
    // The header's position is looked up in the demo's "all" listing and used for rows of any
    // node.
    const nlohmann::json columns = List(Demo(), "all")["columns"];
    std::size_t c = 0;
    // An unknown header leaves c at columns.size(). Every cell then reads "?", so the comparison
    // fails instead of indexing past the cells.
    while (c < columns.size() && columns[c] != header)
      ++c;
    std::vector<std::string> out;
    for (const auto& row : rows)
      out.push_back(c < row["cells"].size() ? row["cells"][c].get<std::string>() : "?");
    return out;
  }
  static std::vector<std::string> Names(const nlohmann::json& rows) {
    return Column(rows, "Service Name");
  }

  TempDir work_;
  std::string copy_;
};

TEST_F(BulkScript, EachVerbChangesTheRowsItNamesAndUndoTakesItBack) {
  const nlohmann::json tp = DemoRows("tp:1:1");
  const std::vector<std::string> names = Names(tp);
  ASSERT_GE(names.size(), 6u);
  // The expected PCR column for "set 2-4 pcr=777": rows 2 to 4 (indices 1 to 3) become 777 and the
  // rest keep the demo's values.
  const std::vector<std::string> pcr = Column(tp, "PCR Pid");
  std::vector<std::string> set_pcr = pcr;
  for (int k : {1, 2, 3})
    set_pcr[k] = "777";
  const std::vector<std::string> tp2 = Names(DemoRows("tp:1:2"));

  struct Case {
    const char* what;
    std::string script;
    int steps;  // what undo takes back to the demo
    std::string node;
    std::string header;
    std::vector<std::string> want;
  };
  // Worked cases. "fav 1-3,6 +2 +8" puts rows 1, 2, 3 and 6 into group 8. "fav 1-6 +1" then "fav
  // 1-3 +2 -1" is two steps, and it leaves rows 4 to 6 in group 1 and rows 1 to 3 in group 2.
  // "move-to-tp 1,3 1 2" takes rows 1 and 3 out of this TP.
  const std::vector<Case> cases = {
      {"set", "select tp 1 1\nset 2-4 pcr=777", 1, "tp:1:1", "PCR Pid", set_pcr},
      {"set keeps names", "select tp 1 1\nset 2-4 pcr=777", 1, "tp:1:1", "Service Name", names},
      {"fav adds",
       "select tp 1 1\nfav 1-3,6 +2 +8",
       1,
       "fav:8",
       "Service Name",
       {names[0], names[1], names[2], names[5]}},
      {"fav leaves other groups",
       "select tp 1 1\nfav 1-6 +1\nfav 1-3 +2 -1",
       2,
       "fav:1",
       "Service Name",
       {names[3], names[4], names[5]}},
      {"fav takes away",
       "select tp 1 1\nfav 1-6 +1\nfav 1-3 +2 -1",
       2,
       "fav:2",
       "Service Name",
       {names[0], names[1], names[2]}},
      {"delete in a group",
       "select tp 1 1\nfav 1-3 +4\nselect fav 4\ndelete 2",
       2,
       "fav:4",
       "Service Name",
       {names[0], names[2]}},
      {"delete in a group keeps the service", "select tp 1 1\nfav 1-3 +4\nselect fav 4\ndelete 2",
       2, "tp:1:1", "Service Name", names},
      {"move-to-tp leaves",
       "select tp 1 1\nmove-to-tp 1,3 1 2",
       1,
       "tp:1:1",
       "Service Name",
       {names[1], names[3], names[4], names[5]}},
  };
  for (const Case& c : cases) {
    const CommandResult result = Run(c.script + "\n");
    ASSERT_EQ(result.status, 0) << c.what << ": " << result.err;
    EXPECT_EQ(Column(Rows(c.node), c.header), c.want) << c.what;
    // The same script runs again on a fresh copy with "undo N" appended. Taking back c.steps steps
    // must give the demo's column exactly.
    const CommandResult undone = Run(c.script + "\nundo " + std::to_string(c.steps) + "\n");
    ASSERT_EQ(undone.status, 0) << c.what << ": " << undone.err;
    EXPECT_EQ(Column(Rows(c.node), c.header), Column(DemoRows(c.node), c.header))
        << c.what << " undone";
  }
}

TEST_F(BulkScript, ServicesMovedToAnotherTpKeepTheirNumbers) {
  const nlohmann::json tp = DemoRows("tp:1:1");
  // Moves rows 1 and 3 of the first satellite's first TP to the second satellite's first TP.
  ASSERT_EQ(Run("select tp 1 1\nmove-to-tp 1,3 2 1\n").status, 0);
  const nlohmann::json there = Rows("tp:2:1");
  for (int k : {0, 2}) {
    // Each moved service is found in the target TP by its second cell, taken from the demo row
    // with the same index.
    const auto moved = std::find_if(there.begin(), there.end(), [&](const nlohmann::json& row) {
      return row["cells"][1] == tp[k]["cells"][1];
    });
    ASSERT_NE(moved, there.end()) << k;
    // The order field must be unchanged by the move.
    EXPECT_EQ((*moved)["order"], tp[k]["order"]);
  }
  // The total row count equals the demo's, so the move neither lost nor doubled a service.
  EXPECT_EQ(Rows("all").size(), DemoRows("all").size());
}

TEST_F(BulkScript, FindByLooksInTheNumbersAndNextGoesOn) {
  const nlohmann::json all = DemoRows("all");
  const std::string pid = Column(all, "PCR Pid")[0];
  const std::string sid = Column(all, "Service ID")[4];
  // Each find starts at the row found before; the first TP (10714 MHz) holds rows 1 to 6.
  const CommandResult found = Run("find-by pid " + pid + "\nfind-by sid " + sid +
                                  "\nfind-by \"Service ID\" 99999\nfind-by frq 10716\nnext\n");
  ASSERT_EQ(found.status, 0) << found.err;
  // The failed search leaves the position at row 5. The frequency search answers row 5 again, and
  // next goes on to row 6, still within the first TP.
  EXPECT_EQ(found.out, "row 1\nrow 5\nnot found\nrow 5\nrow 6\n");
}

TEST_F(BulkScript, ARefusalOrAWrongWordChangesNothing) {
  struct Case {
    std::string line;
    int status;
    std::string err;
  };
  const std::vector<Case> cases = {
      // Row 2 has no first audio PID; row 1 would have taken the value.
      {"set 1-3 apid2=300", 1,
       "Kestravin: Audio Pid2 needs an Audio Pid1.\nscript line 2: row 2 refused it; nothing was "
       "set\n"},
      {"set 1 colour=red", 2, "script line 2: unknown key \"colour\"\n"},
      {"set 1-7 pcr=100", 2, "script line 2: there is no row 7 (6 rows shown)\n"},
      {"fav 1 +9", 2,
       "script line 2: \"+9\" is not +G or -G: fav ROWS +G... -G... (G a favourite group 1-8)\n"},
      {"fav 1 +2 -2", 2, "script line 2: a group is both added and taken away\n"},
      {"move-to-tp 1 1 999", 2, "script line 2: there is no transponder 999 on that satellite\n"},
      {"find-by colour 3", 2, "script line 2: find-by sid|pid|frq VALUE\n"},
      {"select fav 9", 2, "script line 2: there is no favourite group 9 (1-8)\n"},
  };
  for (const Case& c : cases) {
    // Each bad line follows a select. Status 1 is a refusal by the editor, and status 2 a word the
    // script parser rejects. In every case the copy must equal the demo byte for byte.
    const CommandResult result = Run("select tp 1 1\n" + c.line + "\n");
    EXPECT_EQ(result.status, c.status) << c.line;
    EXPECT_EQ(result.err, c.err) << c.line;
    EXPECT_EQ(testing::ReadBytes(copy_), testing::ReadBytes(Demo())) << c.line;
  }
}

}  // namespace
}  // namespace kestravin
