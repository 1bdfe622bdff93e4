// kestravin-cli diff on lineups made from the demo image by edit scripts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "demo_suite.hpp"

namespace kestravin {
namespace {

using testing::CommandResult;
using testing::ReadText;

// Runs kestravin-cli through the sample template with nothing on its standard input, so each test
// names only the subcommand and its arguments.
CommandResult Cli(std::vector<std::string> args) {
  return testing::SampleCli(std::move(args));
}

// The summary line diff prints when the two lineups match: every count is zero, and it is the
// whole output of the "# nothing" case.
constexpr const char* kNothing =
    "satellites: 0 added, 0 removed, 0 changed; transponders: 0 added, 0 removed, 0 changed; "
    "services: 0 added, 0 removed, 0 changed, 0 moved\n";

class Diff : public testing::DemoSuite {};

// Each case edits a fresh copy of the demo, then diffs the demo against it and checks the change
// lines exactly and the summary by substring.
TEST_F(Diff, NamesEachKindOfChangeOnItsOwnLine) {
  struct Case {
    std::string script;
    // Empty when the script changes nothing; the expected exit status is taken from this.
    std::string lines;  // before the summary
    // Only the part of the summary line for the kind that changed, found anywhere in that line.
    std::string summary;
  };
  const std::vector<Case> cases = {
      {"# nothing\n", "", kNothing},
      {"select all\nedit 1 name=Renamed vpid=2011\n",
       "~ service \"Mainfranken HD\" SID 5900 (10714 H, Astra 1KR/1L/1M): Service Name "
       "\"Mainfranken HD\" -> \"Renamed\"; Video Pid 2010 -> 2011\n",
       "services: 0 added, 0 removed, 1 changed, 0 moved"},
      {"select all\nmove 5 1\n",
       "> service \"Niederbayern HD\" SID 5904 (10714 H, Astra 1KR/1L/1M): 5 -> 1\n",
       "services: 0 added, 0 removed, 0 changed, 1 moved"},
      {"select all\ndelete 3\n",
       "- service \"TVA Ostbayern HD\" SID 5902 (10714 H, Astra 1KR/1L/1M), was 3\n",
       "services: 0 added, 1 removed, 0 changed, 0 moved"},
      {"select tp 1 1\ninsert name=Neu sid=4711\n",
       "+ service \"Neu\" SID 4711 (10714 H, Astra 1KR/1L/1M) at 1147\n",
       "services: 1 added, 0 removed, 0 changed, 0 moved"},
      {"tp-edit 1 1 sym=27500\n",
       "~ transponder 10714 H (Astra 1KR/1L/1M): Symbol Rate 22000 -> 27500\n",
       "transponders: 0 added, 0 removed, 1 changed"},
      {"tp-delete 2 1\n", "- transponder 10719 V 27500 (Hotbird 13B/C/E)\n",
       "transponders: 0 added, 1 removed, 0 changed"},
      {"sat-add name=Amos longitude=4.0 ew=west\nsat-edit 2 name=Hotbird\n",
       "+ satellite \"Amos\" 4.0W\n~ satellite \"Hotbird 13B/C/E\" 13.0E: Satellite Name "
       "\"Hotbird 13B/C/E\" -> \"Hotbird\"\n",
       "satellites: 1 added, 0 removed, 1 changed"},
  };
  // Gives each case its own file names (case0.bin, case1.bin, ...) in the directory the whole
  // suite shares.
  int n = 0;
  for (const Case& c : cases) {
    const std::string edited = Edited("case" + std::to_string(n++), c.script);
    const CommandResult diff = Cli({"diff", "--chunk", "default", Demo(), edited});
    // Diff exits 0 when nothing differs and 1 when something does; status 2 is checked in
    // TroubleIsStatusTwo.
    EXPECT_EQ(diff.status, c.lines.empty() ? 0 : 1) << c.script;
    // This is an ASSERT because the substr below is only meaningful once the change lines are a
    // prefix of the output.
    ASSERT_TRUE(diff.out.starts_with(c.lines)) << c.script << diff.out << diff.err;
    const std::string summary = diff.out.substr(c.lines.size());
    EXPECT_NE(summary.find(c.summary), std::string::npos) << c.script << summary;
    // The summary must be one line ending in a newline, with no stray change lines after it.
    EXPECT_EQ(std::count(summary.begin(), summary.end(), '\n'), 1) << summary;
  }
}

TEST_F(Diff, GroupsSatellitesThenTranspondersThenServices) {
  // After "move 5 1", the services at 1 to 4 shift down one, so the old third service is now at 4
  // and "delete 4" removes TVA Ostbayern HD, reported below as "was 3".
  const std::string edited = Edited("all",
                                    "select all\nmove 5 1\ndelete 4\n"
                                    "tp-edit 1 1 sym=27500\n"
                                    "sat-add name=Amos longitude=4.0 ew=west\n");
  const CommandResult diff = Cli({"diff", "--chunk", "default", Demo(), edited});
  EXPECT_EQ(diff.status, 1);
  EXPECT_EQ(diff.out,
            "+ satellite \"Amos\" 4.0W\n"
            "~ transponder 10714 H (Astra 1KR/1L/1M): Symbol Rate 22000 -> 27500\n"
            "- service \"TVA Ostbayern HD\" SID 5902 (10714 H, Astra 1KR/1L/1M), was 3\n"
            "> service \"Niederbayern HD\" SID 5904 (10714 H, Astra 1KR/1L/1M): 5 -> 1\n"
            "satellites: 1 added, 0 removed, 0 changed; transponders: 0 added, 0 removed, 1 "
            "changed; services: 0 added, 1 removed, 0 changed, 1 moved\n");

  // The same as one JSON document, and the other way round.
  const CommandResult json = Cli({"diff", "--json", "--chunk", "default", edited, Demo()});
  // The sides are swapped here, so each addition becomes a removal and each move, position and
  // old/new pair is reversed; for example, the service moved 5 -> 1 now reads from 1 to 5.
  EXPECT_EQ(json.status, 1);
  const nlohmann::json doc = nlohmann::json::parse(json.out);
  EXPECT_EQ(doc["satellites"]["removed"],
            nlohmann::json::parse(R"([{"name": "Amos", "orbit": "4.0W"}])"));
  EXPECT_EQ(doc["services"]["added"][0]["name"], "TVA Ostbayern HD");
  EXPECT_EQ(doc["services"]["added"][0]["at"], 3);
  EXPECT_EQ(doc["services"]["moved"], nlohmann::json::parse(
                                          R"([{"name": "Niederbayern HD", "sid": 5904,
                                               "from": 1, "to": 5}])"));
  // In the JSON form, field values are strings even when they are numbers.
  EXPECT_EQ(doc["transponders"]["changed"][0]["changes"],
            nlohmann::json::parse(R"([{"field": "Symbol Rate", "old": "27500", "new": "22000"}])"));
}

// The rename still shows, but the video PID change does not, because only the new template has a
// field called Video Pid.
TEST_F(Diff, AFieldOnlyOneTemplateHasIsNotCompared) {
  // The old side read through a template whose video PID field has another name.
  std::string header = ReadText(KESTRAVIN_SAMPLE_TEMPLATE);
  const std::string from = "name:Video Pid";
  // Without a match, the replacement below would do nothing and the test would pass without
  // checking anything.
  ASSERT_NE(header.find(from), std::string::npos);
  // Each search starts again from the beginning of the text; this ends because the new name does
  // not contain the old one.
  for (auto at = header.find(from); at != std::string::npos; at = header.find(from))
    header.replace(at, from.size(), "name:Picture Pid");
  const std::string other = WriteText("other.h", header);
  const std::string edited = Edited("pids", "select all\nedit 1 name=Renamed vpid=2011\n");
  const CommandResult diff =
      Cli({"diff", "--chunk", "default", "--old-template", other, Demo(), edited});
  EXPECT_EQ(diff.status, 1) << diff.err;
  EXPECT_TRUE(
      diff.out.starts_with("~ service \"Mainfranken HD\" SID 5900 (10714 H, Astra "
                           "1KR/1L/1M): Service Name \"Mainfranken HD\" -> \"Renamed\"\n"))
      << diff.out;
}

TEST_F(Diff, TroubleIsStatusTwo) {
  // A missing file and a missing second image both count as trouble.
  EXPECT_EQ(Cli({"diff", Demo(), File("missing.bin")}).status, 2);
  EXPECT_EQ(Cli({"diff", Demo()}).status, 2);
  // The user database of the demo holds the same lineup as its default database.
  const CommandResult both =
      Cli({"diff", "--old-chunk", "default", "--new-chunk", "user", Demo(), Demo()});
  // Different chunks of one file can be compared; equal lineups give status 0.
  EXPECT_EQ(both.status, 0) << both.out << both.err;
}

}  // namespace
}  // namespace kestravin
