/*
 * End-to-end tests of the command-line program. Each test runs the built binary with arguments and
 * input, then checks its exit status, stdout and stderr, and often the bytes of the files it
 * wrote. Most tests work on copies of a demo image that the CliDemo suite writes once with the
 * sample command. The list command's JSON (tree, columns, and rows with cells, order and slot)
 * serves as the measure of what an edit saved. Status 0 means success, 1 a refused or failed
 * operation, and 2 bad usage.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include "support/csv.hpp"

#include <nlohmann/json.hpp>

#include "database/default_database.hpp"
#include "e2e/child_process.hpp"
#include "image/chunk_chain.hpp"
#include "image/chunk_header.hpp"
#include "support/byte_order.hpp"
#include "support/config_paths.hpp"
#include "support/database_fixture.hpp"
#include "support/file_io.hpp"
#include "support/image_builder.hpp"
#include "support/run_command.hpp"
#include "support/temp_dir.hpp"

namespace kestravin {
namespace {

using testing::CommandResult;
using testing::TempDir;

// Runs the binary named by KESTRAVIN_CLI. input is the text handed to it, read as the script where
// a test passes "-".
CommandResult Cli(const std::vector<std::string>& args, const std::string& input = {}) {
  return testing::RunCommand(KESTRAVIN_CLI, args, input);
}

TEST(Cli, CrcPrintsTheChecksumOfAFile) {
  TempDir dir;
  EXPECT_EQ(Cli({"crc", dir.WriteText("digits", "123456789")}).out, "0x0376E6E7\n");
  // An empty file is not an error for crc; it still prints a checksum.
  EXPECT_EQ(Cli({"crc", dir.WriteText("empty", "")}).out, "0xFFFFFFFF\n");
  const CommandResult missing = Cli({"crc", dir.File("missing")});
  EXPECT_EQ(missing.status, 1);
  // A missing file exits with 1, and stderr names the path, whose file name is "missing".
  EXPECT_NE(missing.err.find("missing"), std::string::npos);
}

TEST(Cli, ChunksListsTheVisitedChunksAndTheCount) {
  TempDir dir;
  // Two chunks: a 64-byte boot chunk and an empty one named defaultdb. The expected listing puts
  // the second at offset 0x100.
  const auto image =
      testing::FlashImageBuilder()
          .Add(testing::Chunk(0x01000000, std::vector<std::uint8_t>(64, 7)).WithName("boot"))
          .Add(testing::Chunk(0x03FC0100).WithName("defaultdb"))
          .Build();
  const CommandResult good = Cli({"chunks", dir.Write("flash.bin", image.bytes)});
  EXPECT_EQ(good.status, 0);
  const std::string first = good.out.substr(0, good.out.find('\n'));
  // Only the first 51 characters are fixed. The name field is then searched for anywhere on the
  // line.
  EXPECT_EQ(first.substr(0, 51), "offset=0x00000000 id=0x01000000 length=0x000000B0 n");
  EXPECT_NE(first.find(" name=boot"), std::string::npos);
  EXPECT_NE(good.out.find("offset=0x00000100 id=0x03FC0100 "), std::string::npos);
  EXPECT_TRUE(good.out.ends_with("count=2\n"));

  // A broken second chunk: the first is still listed, the count is 0 and the status 1.
  auto broken = image.bytes;
  // Changes one byte of the second chunk's header, at 0x101. Listing still shows the first chunk,
  // but the count drops to 0.
  broken[0x100 + 1] = 0xFB;
  const CommandResult bad = Cli({"chunks", dir.Write("broken.bin", broken)});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.out.find("id=0x01000000"), std::string::npos);
  EXPECT_TRUE(bad.out.ends_with("count=0\n"));
}

TEST(Cli, ACompiledTemplateShowsTheSameLayoutsAsItsHeader) {
  TempDir dir;
  const std::string compiled = dir.File("script.ini");
  // Compiles the sample header into an ini. Success exits with 0 and reports on stderr.
  const CommandResult compile = Cli({"template", "compile", KESTRAVIN_SAMPLE_TEMPLATE, compiled});
  EXPECT_EQ(compile.status, 0);
  EXPECT_EQ(compile.err, "Kestravin: Save template ok.\n");
  const CommandResult from_header =
      Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "template", "show"});
  const CommandResult from_compiled = Cli({"--template", compiled, "template", "show"});
  EXPECT_EQ(from_header.status, 0);
  // The compiled template must print the same layouts as the header it came from.
  EXPECT_EQ(from_compiled.out, from_header.out);
  // Spot checks of one record kind: its size and field count, one field's layout, and one column
  // list.
  EXPECT_NE(from_header.out.find("kind=2 size=56 fields=19\n"), std::string::npos);
  EXPECT_NE(from_header.out.find("\n  Video Pid valueKind=0 masked=0 pos=4 unitWidth=13 "
                                 "totalWidth=13 bitOffset=0 wordIndex=10\n"),
            std::string::npos);
  EXPECT_NE(from_header.out.find("  columns=sat_id|Transponder|frq|pol|sym|FEC\n"),
            std::string::npos);
}

TEST(Cli, TemplateFailuresAreReported) {
  TempDir dir;
  // A one-line header with a float member in a marked struct, which compile must refuse with
  // status 1.
  const std::string bad = dir.WriteText("bad.h", "typedef struct /*#tp_node@*/ { float f; } X;");
  const CommandResult compile = Cli({"template", "compile", bad, dir.File("out.ini")});
  EXPECT_EQ(compile.status, 1);
  // Only the first line of stderr is fixed; what follows is not checked.
  EXPECT_EQ(compile.err.substr(0, 33), "Kestravin: ParseTemplate failed!\n");
}

// A first run after installing: no compiled template yet, so the bundled header stands in and
// the command says so once; a compiled template of the user's own then takes over, silently.
TEST(Cli, WithoutACompiledTemplateTheBundledOneIsUsed) {
  TempDir config;
  // XDG_CONFIG_HOME is pointed at a fresh directory, so the program looks for its compiled
  // template there. The old value, or "" when it was unset, is set back at the end.
  const char* outer = std::getenv("XDG_CONFIG_HOME");
  const std::string kept = outer != nullptr ? outer : "";
  ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
  const std::string demo = config.File("demo.bin");
  ASSERT_EQ(Cli({"sample", demo}).status, 0);
  const std::string script = config.WriteText("script.txt", "select all\nup 2\ndown 1\n");

  const CommandResult bundled = Cli({"edit", demo, script});
  // The path the program names for its compiled template: Kestravin/script.ini under the config
  // home.
  const std::string compiled = config.Path() + "/Kestravin/script.ini";
  EXPECT_EQ(bundled.status, 0) << bundled.err;
  EXPECT_EQ(bundled.err, "kestravin-cli: there is no compiled template " + compiled +
                             " yet, so the bundled template " + KESTRAVIN_BUNDLED_TEMPLATE +
                             " is used\n");
  const CommandResult listed = Cli({"list", demo});
  // Listing with the bundled template must match listing with the sample template passed
  // explicitly.
  EXPECT_EQ(listed.out, Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "list", demo}).out);

  // The Kestravin directory must exist before compile writes the ini into it.
  std::filesystem::create_directories(config.Path() + "/Kestravin");
  ASSERT_EQ(Cli({"template", "compile", KESTRAVIN_SAMPLE_TEMPLATE, compiled}).status, 0);
  const CommandResult own = Cli({"list", demo});
  // Once a compiled template exists, the note on stderr is gone and the listing is the same as
  // before.
  EXPECT_EQ(own.err, "");
  EXPECT_EQ(own.out, listed.out);
  ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
}

// The demo image, written once for the tests that read it.
class CliDemo : public ::testing::Test {
 protected:
  // Runs once before the suite's first test. Tests read the same demo.bin, and those that change
  // an image change a copy of it.
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    const CommandResult sample = Cli({"sample", dir_->File("demo.bin")});
    ASSERT_EQ(sample.status, 0) << sample.err;
  }
  // The TempDir was created with new so that it lives across the suite's tests; deleting it here
  // removes it after the last one.
  static void TearDownTestSuite() { delete dir_; }

  // Always passes the sample template, so the listing does not depend on the user's config. It
  // parses without throwing.
  static nlohmann::json List(const std::vector<std::string>& args) {
    std::vector<std::string> full = {"--template", KESTRAVIN_SAMPLE_TEMPLATE, "list"};
    full.insert(full.end(), args.begin(), args.end());
    const CommandResult result = Cli(full);
    EXPECT_EQ(result.status, 0) << result.err;
    return nlohmann::json::parse(result.out, nullptr, false);
  }

  static std::string Demo() { return dir_->File("demo.bin"); }
  static TempDir* dir_;
};

TempDir* CliDemo::dir_ = nullptr;

// Labels and counts of the tree, which must not depend on the database they were read from.
nlohmann::json Outline(const nlohmann::json& tree) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& sat : tree) {
    nlohmann::json tps = nlohmann::json::array();
    for (const auto& tp : sat["children"])
      tps.push_back({tp["label"], tp["serviceCount"]});
    out.push_back({sat["label"], sat["serviceCount"], tps});
  }
  return out;
}

// Keeps only the cells of each row, so comparisons ignore the rows' other fields.
nlohmann::json Cells(const nlohmann::json& rows) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& row : rows)
    out.push_back(row["cells"]);
  return out;
}

TEST_F(CliDemo, BothDatabasesOfTheDemoImageHoldTheSameLineup) {
  const nlohmann::json user = List({Demo(), "--chunk", "user"});
  // Without --chunk, the image is listed the way the program opens it by default.
  const nlohmann::json fallback = List({Demo()});
  ASSERT_EQ(user["tree"].size(), 14u);
  EXPECT_EQ(user["tree"][0]["label"], "Astra 1KR/1L/1M");
  EXPECT_GT(user["tree"][0]["children"].size(), 100u);
  EXPECT_GT(user["rows"].size(), 1000u);
  // The two databases must agree on labels, counts and every cell.
  EXPECT_EQ(Outline(user["tree"]), Outline(fallback["tree"]));
  EXPECT_EQ(Cells(user["rows"]), Cells(fallback["rows"]));
  EXPECT_EQ(user["columns"][0], "Index");
  // The Index cell is padded to three characters, so row 1 shows as "  1". order counts from 0.
  EXPECT_EQ(user["rows"][0]["cells"][0], "  1");
  EXPECT_EQ(user["rows"][0]["order"], 0);
}

TEST_F(CliDemo, ANodeAndAFilterChooseTheRows) {
  const nlohmann::json tp = List({Demo(), "--node", "tp:1:1"});
  // The first TP of the first satellite. The node's row count must equal this TP's serviceCount.
  const nlohmann::json& first_tp = tp["tree"][0]["children"][0];
  EXPECT_EQ(tp["rows"].size(), first_tp["serviceCount"].get<std::size_t>());
  for (const auto& row : tp["rows"]) {
    // Cell 11 of every row names the row's TP, and every row here must name the first TP.
    EXPECT_NE(row["cells"][11].get<std::string>().find("TP_10714_H_22000 (Astra"),
              std::string::npos);
  }
  const nlohmann::json radio = List({Demo(), "--node", "sat:1", "--filter", "radio"});
  ASSERT_FALSE(radio["rows"].empty());
  for (const auto& row : radio["rows"])
    EXPECT_EQ(row["cells"][2], "Radio");
  EXPECT_TRUE(List({Demo(), "--node", "sat:2"})["rows"].empty());  // no services there

  // A satellite number past the 14 the demo has exits with 1. "--chunk both" is a usage error and
  // exits with 2.
  const CommandResult missing =
      Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "list", Demo(), "--node", "sat:99"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(Cli({"list", Demo(), "--chunk", "both"}).status, 2);
}

// The CSV of a node holds the columns and the cells `list` prints for it, row for row.
TEST_F(CliDemo, CsvHoldsTheCellsListPrints) {
  // Three selections: the default, one TP of the user database, and a satellite filtered to radio.
  // Each selection is run through csv and list alike.
  const std::vector<std::vector<std::string>> choices = {
      {}, {"--chunk", "user", "--node", "tp:1:1"}, {"--node", "sat:1", "--filter", "radio"}};
  for (const auto& choice : choices) {
    std::vector<std::string> args = {"--template", KESTRAVIN_SAMPLE_TEMPLATE, "csv", Demo()};
    args.insert(args.end(), choice.begin(), choice.end());
    const CommandResult csv = Cli(args);
    ASSERT_EQ(csv.status, 0) << csv.err;
    std::vector<std::string> list_args = {Demo()};
    list_args.insert(list_args.end(), choice.begin(), choice.end());
    const nlohmann::json listed = List(list_args);

    CsvReader reader(csv.out);
    std::vector<std::string> fields;
    // The first CSV record is the header and must equal the listing's columns.
    ASSERT_TRUE(reader.Next(fields));
    EXPECT_EQ(nlohmann::json(fields), listed["columns"]);
    nlohmann::json cells = nlohmann::json::array();
    while (reader.Next(fields))
      cells.push_back(fields);
    EXPECT_FALSE(reader.Error());
    EXPECT_EQ(cells, Cells(listed["rows"]));
    EXPECT_FALSE(cells.empty());
  }
  // "tp:1" lacks a TP number, so csv refuses it with 1.
  EXPECT_EQ(Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "csv", Demo(), "--node", "tp:1"}).status,
            1);
}

// The readable summary names the satellites with their counts and the first rows of the node,
// in columns that line up.
TEST_F(CliDemo, SummaryShowsSatellitesAndTheFirstRows) {
  const CommandResult run = Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "summary", Demo(),
                                 "--chunk", "user", "--node", "tp:1:2", "--rows", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.out);
  std::vector<std::string> out;
  for (std::string line; std::getline(lines, line);)
    out.push_back(line);
  // Twenty lines. These are the count line and 14 satellite lines, one more line not checked here,
  // the TP line, the column header and the two rows that --rows 2 asks for.
  ASSERT_EQ(out.size(), 1u + 14u + 1u + 1u + 3u) << run.out;
  EXPECT_EQ(out[0], "Satellites (user database): 14");
  EXPECT_EQ(out[1], "  Astra 1KR/1L/1M: 104 TPs, 1146 services");
  EXPECT_EQ(out[2], "  Hotbird 13B/C/E: 98 TPs, 0 services");
  EXPECT_EQ(out[16], "[ 2 ]  TP_10729_V_22000: 12 services, the first 2");
  EXPECT_EQ(out[17].substr(0, 34), "  Index Service Name Service Type ");
  // Only the first 34 characters are compared. Each row is padded so its cells start where the
  // header's columns do.
  EXPECT_EQ(out[18].substr(0, 34), "    1   BEINLALIGA1  TV           ");
  EXPECT_EQ(out[19].substr(0, 34), "    2   ALQUILER HD  TV           ");
}

// apply-order in a script over the demo's user database, with reference lists made from its
// own CSV export.
TEST_F(CliDemo, ApplyOrderFollowsAReferenceList) {
  TempDir dir;
  const std::vector<std::string> csv_args = {
      "--template", KESTRAVIN_SAMPLE_TEMPLATE, "csv", Demo(), "--chunk", "user"};
  const std::string exported = Cli(csv_args).out;
  std::vector<std::string> lines;  // header first, one service a line
  for (std::size_t at = 0; at < exported.size();) {
    // The export ends each record with CRLF. The +2 keeps the terminator on each line, so the
    // lines join back into valid CSV.
    const std::size_t end = exported.find("\r\n", at) + 2;
    lines.push_back(exported.substr(at, end - at));
    at = end;
  }
  // The header plus the user database's 1146 services.
  ASSERT_EQ(lines.size(), 1147u);
  const auto names = [](const nlohmann::json& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows)
      out.push_back(row["cells"][1]);
    return out;
  };
  const nlohmann::json before = List({Demo(), "--chunk", "user"})["rows"];
  // Each apply edits a fresh copy and writes both databases. The returned copy is then listed from
  // its user chunk.
  const auto apply = [&](const std::string& csv) {
    const std::string copy = dir.Write("copy.bin", testing::ReadBytes(Demo()));
    const std::string script = "apply-order " + dir.WriteText("reference.csv", csv) + "\n";
    const CommandResult run = Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "edit", copy, "-",
                                   "--chunk", "user", "--write", "default,user"},
                                  script);
    return std::pair{run, copy};
  };

  const auto [same, same_copy] = apply(exported);
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(same.out, "matched 1146 of 1146; 0 services not in the list\n");
  // Applying the exported order itself matches every service and leaves the rows as they were.
  EXPECT_EQ(List({same_copy, "--chunk", "user"})["rows"], before);

  std::string reversed = lines[0];
  // The header, then the lines from last to first, so the list names the services in reverse.
  for (std::size_t i = lines.size() - 1; i > 0; --i)
    reversed += lines[i];
  const auto [back, back_copy] = apply(reversed);
  EXPECT_EQ(back.out, "matched 1146 of 1146; 0 services not in the list\n");
  std::vector<std::string> want = names(before);
  std::reverse(want.begin(), want.end());
  EXPECT_EQ(names(List({back_copy, "--chunk", "user"})["rows"]), want);

  const auto [partial, partial_copy] = apply(lines[0] + lines[500] + lines[7] + lines[1146]);
  EXPECT_EQ(partial.out, "matched 3 of 3; 1143 services not in the list\n");
  const std::vector<std::string> after = names(List({partial_copy, "--chunk", "user"})["rows"]);
  EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 4),
            (std::vector<std::string>{before[499]["cells"][1], before[6]["cells"][1],
                                      before[1145]["cells"][1], before[0]["cells"][1]}));

  // A list without a "Service Name" column is refused with 1, and the copy stays byte for byte the
  // demo.
  const auto [refused, refused_copy] = apply("Name,Service ID\nDas Erste HD,28106\n");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("line 1: there is no \"Service Name\" column"), std::string::npos);
  EXPECT_EQ(testing::ReadBytes(refused_copy), testing::ReadBytes(Demo()));
}

TEST_F(CliDemo, ImportTpTakesTranspondersFromASatellitesXml) {
  TempDir dir;
  const auto import = [&](const std::string& xml) {
    const std::string copy = dir.Write("copy.bin", testing::ReadBytes(Demo()));
    const std::string script = "import-tp " + dir.WriteText("satellites.xml", xml) + "\n";
    const CommandResult run = Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "edit", copy, "-",
                                   "--chunk", "user", "--write", "default,user"},
                                  script);
    return std::pair{run, copy};
  };
  const nlohmann::json before = List({Demo(), "--chunk", "user"})["tree"][0]["children"];
  // Three transponders at position 192: one the first satellite already has, one new, and one with
  // system="1". The output counts them as unchanged, added and skipped.
  const auto [done, copy] = import(
      "<satellites><sat name=\"19.2E\" position=\"192\">\n"
      "<transponder frequency=\"10714000\" symbol_rate=\"22000000\" polarization=\"0\"/>\n"
      "<transponder frequency=\"13400000\" symbol_rate=\"30000000\" polarization=\"3\"/>\n"
      "<transponder frequency=\"13420000\" symbol_rate=\"30000000\" polarization=\"3\" "
      "system=\"1\"/>\n</sat></satellites>\n");
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(done.out, "added 1, updated 0, unchanged 1, skipped 1\n");
  const nlohmann::json after = List({copy, "--chunk", "user"})["tree"][0]["children"];
  // Exactly one TP was added, and it is the last of the first satellite's list.
  ASSERT_EQ(after.size(), before.size() + 1);
  EXPECT_NE(after.back()["label"].get<std::string>().find("TP_13400_V_30000"), std::string::npos);

  const auto [refused, refused_copy] =
      import("<satellites>\n<sat position=\"192\">\n</satellites>");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("satellites.xml\", line 3: "), std::string::npos) << refused.err;
  EXPECT_EQ(testing::ReadBytes(refused_copy), testing::ReadBytes(Demo()));
}

// Two public lists of different origin. The counts were worked out from the files apart from
// this code: list A has 12 <sat>s at the demo's orbits with 785 transponders, 30 of them
// DVB-S2; list B has 371 at all five of its orbits, 244 of them DVB-S2 and 5 outside the TP
// dialog's ranges (one of those DVB-S2). Each list's own sum is its transponder count.
TEST_F(CliDemo, ImportTpReadsPublicListsAndLeavesOutWhatNoSatelliteHas) {
  TempDir dir;
  const auto import = [&](const std::string& xml, const std::string& option) {
    const std::string copy = dir.Write("copy.bin", testing::ReadBytes(Demo()));
    return Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "edit", copy, "-", "--chunk", "user"},
               "import-tp " + xml + option + "\n");
  };
  const std::string a = std::string(KESTRAVIN_FIXTURES_DIR) + "/satellites/satellites-a.xml";
  const std::string b = std::string(KESTRAVIN_FIXTURES_DIR) + "/satellites/satellites-b.xml";
  // Worked counts. A: 438+133+184+30 = 785, and its 30 skipped are its DVB-S2 TPs, none with
  // --dvbs2. B: 2+0+121+248 = 371, and 248 = its 244 DVB-S2 TPs plus the 4 out-of-range ones that
  // are not DVB-S2. With --dvbs2 only the 5 out-of-range ones are skipped.
  const struct {
    std::string xml, option, out;
  } cases[] = {
      {a, "", "added 438, updated 133, unchanged 184, skipped 30\n"},
      {a, " --dvbs2", "added 454, updated 140, unchanged 191, skipped 0\n"},
      {b, "", "added 2, updated 0, unchanged 121, skipped 248\n"},
      {b, " --dvbs2", "added 29, updated 16, unchanged 321, skipped 5\n"},
  };
  for (const auto& c : cases) {
    const CommandResult run = import(c.xml, c.option);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.out) << c.xml << c.option;
    EXPECT_EQ(run.err, "");
  }

  // List B as wider lists write it: a 180.0E as 1801 first, and a multistream entry with its
  // attributes in another order and a newer system. The <sat> is ignored with one warning, the
  // entry skipped and counted, and the rest comes in as before.
  const std::vector<std::uint8_t> bytes = testing::ReadBytes(b);
  std::string text(bytes.begin(), bytes.end());
  const std::size_t root = text.find("<satellites>");
  ASSERT_NE(root, std::string::npos);
  // The line of the inserted <sat>: the newlines before <satellites> plus one for that line and
  // one for the newline that the insert starts with.
  const auto line =
      std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(root), '\n') + 2;
  // Just past the '>' of the first <sat ...> tag, so the multistream entry becomes that
  // satellite's first transponder.
  const std::size_t first_sat = text.find('>', text.find("<sat ", root)) + 1;
  text.insert(first_sat,
              "\n<transponder system=\"2\" pls_code=\"131070\" is_id=\"171\" pls_mode=\"0\" "
              "t2mi_plp_id=\"0\" t2mi_pid=\"4096\" polarization=\"0\" symbol_rate=\"27500000\" "
              "frequency=\"12000000\"/>");
  // The later position is changed first, so root is still a valid offset for this second insert.
  text.insert(root + std::string("<satellites>").size(),
              "\n<sat position=\"1801\" name=\"180.0E\" flags=\"0\">\n"
              "<transponder frequency=\"12000000\" symbol_rate=\"27500000\" polarization=\"0\"/>\n"
              "</sat>");
  const CommandResult wide = import(dir.WriteText("wide.xml", text), " --dvbs2");
  EXPECT_EQ(wide.status, 0) << wide.err;
  // The same counts as list B with --dvbs2, plus one skip for the multistream entry. The ignored
  // 1801 satellite adds nothing.
  EXPECT_EQ(wide.out, "added 29, updated 16, unchanged 321, skipped 6\n");
  EXPECT_EQ(wide.err, "warning: line " + std::to_string(line) +
                          ": position 1801 is outside -1800..1800; ignored\n");
}

TEST_F(CliDemo, ExportAndSaveKeepTheLineup) {
  TempDir dir;
  const nlohmann::json before = List({Demo(), "--chunk", "user"});
  const std::string df2 = dir.File("lineup.df2");
  // Exports the user database to a df2, which must then list the same cells.
  const CommandResult exported =
      Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "export", Demo(), df2, "--chunk", "user"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(Cells(List({df2})["rows"]), Cells(before["rows"]));

  // Saving the user database of a copy writes it back; it opens as it was.
  const std::string copy = dir.Write("copy.bin", testing::ReadBytes(Demo()));
  const CommandResult saved = Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "save", copy, "--chunk",
                                   "user", "--write", "default,user"});
  ASSERT_EQ(saved.status, 0) << saved.err;
  const nlohmann::json after = List({copy, "--chunk", "user"});
  EXPECT_EQ(Outline(after["tree"]), Outline(before["tree"]));
  EXPECT_EQ(Cells(after["rows"]), Cells(before["rows"]));
  // The saved copy still holds a chain of three chunks.
  EXPECT_EQ(Cli({"chunks", copy}).out.substr(Cli({"chunks", copy}).out.rfind("count=")),
            "count=3\n");
}

TEST_F(CliDemo, FilesThatDoNotOpenAreReported) {
  TempDir dir;
  // 300 bytes of 'x' are no recognized image. An empty .txt is refused as well.
  const CommandResult not_image = Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "list",
                                       dir.WriteText("x.bin", std::string(300, 'x'))});
  EXPECT_EQ(not_image.status, 1);
  EXPECT_NE(not_image.err.find("Kestravin: Unrecognized file\n"), std::string::npos);
  const CommandResult other =
      Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "list", dir.WriteText("x.txt", "")});
  EXPECT_EQ(other.status, 1);
}

// Children of this scope stop at an allocation above `megabytes` where the build has ASan, so
// a size read from a file shows as a failure instead of taking the machine's memory.
class AllocationBound {
 public:
  explicit AllocationBound(int megabytes) {
    // Keeps any ASAN_OPTIONS already set and appends the bound after a colon. The destructor puts
    // the old value back, or unsets the variable when there was none.
    const char* old = std::getenv("ASAN_OPTIONS");
    if (old != nullptr) saved_ = old;
    const std::string bound = "max_allocation_size_mb=" + std::to_string(megabytes);
    ::setenv("ASAN_OPTIONS", (saved_ ? *saved_ + ":" + bound : bound).c_str(), 1);
  }
  ~AllocationBound() {
    if (saved_) {
      ::setenv("ASAN_OPTIONS", saved_->c_str(), 1);
    } else {
      ::unsetenv("ASAN_OPTIONS");
    }
  }
  AllocationBound(const AllocationBound&) = delete;
  AllocationBound& operator=(const AllocationBound&) = delete;

 private:
  std::optional<std::string> saved_;
};

// The id is matched as " id=0x%08X " to pin the whole field.
std::size_t ChunkOffset(const std::string& image, std::uint32_t id) {
  char wanted[32];
  std::snprintf(wanted, sizeof wanted, " id=0x%08X ", id);
  const std::string out = Cli({"chunks", image}).out;
  // Backs up to the start of the chunk's line. Each line begins with "offset=0x" (9 characters)
  // and eight hex digits, and those digits are parsed.
  const std::size_t line = out.rfind('\n', out.find(wanted));
  const std::size_t start = line == std::string::npos ? 0 : line + 1;
  return std::stoul(out.substr(start + 9, 8), nullptr, 16);
}

// A flash image cut short opens its default database, and says what is missing: the demo's
// user database chunk starts at 0x30080 and needs 0xE0080 bytes, the cut file ends at 0x100000.
TEST_F(CliDemo, ACutOffImageOpensWithAWarningNamingWhatIsMissing) {
  TempDir dir;
  std::vector<std::uint8_t> bytes = testing::ReadBytes(Demo());
  // 0x30080 + 0xE0080 = 0x110100, the demo's size. Cutting at 0x100000 therefore leaves the user
  // chunk 0x10100 bytes short.
  ASSERT_EQ(bytes.size(), 0x110100u);
  bytes.resize(0x100000);
  const std::string cut = dir.Write("cut.bin", bytes);
  const std::string warning =
      "warning: The image is incomplete: the user database chunk needs 0xE0080 bytes from "
      "0x30080, the file ends at 0x100000.\n";
  const CommandResult listed = Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "list", cut});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.err, warning);
  // edit also opens with the same warning first; its status is not checked here.
  const CommandResult saved =
      Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "edit", cut, "-"}, "select all\n");
  EXPECT_EQ(saved.err.substr(0, warning.size()), warning);
  EXPECT_EQ(Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "list", Demo()}).err, "");
}

TEST_F(CliDemo, AChunkLengthFromTheFileNeverSizesTheDatabase) {
  // The user chunk claims 4 GiB and carries no checksum to stop it: the database region is
  // what the file holds after the chunk, and the listing is the demo's own.
  TempDir dir;
  auto bytes = testing::ReadBytes(Demo());
  const std::size_t user = ChunkOffset(Demo(), kUserDbChunkId);
  ASSERT_LT(user + 16, bytes.size());
  // The length field at +4 gets 0xFFFFFFFF, and the field at +12 gets kNoCrcMarker, so no checksum
  // rejects the change.
  StoreBe32(bytes.data() + user + 4, 0xFFFFFFFFu);
  StoreBe32(bytes.data() + user + 12, kNoCrcMarker);
  const std::string huge = dir.Write("huge.bin", bytes);

  // Where the build has ASan, a child that allocated the claimed size would abort. Status 0 and
  // the demo's cells show the length sized nothing, for either chunk.
  const AllocationBound bound(256);
  for (const char* chunk : {"user", "default"}) {
    const CommandResult listed =
        Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "list", huge, "--chunk", chunk});
    ASSERT_EQ(listed.status, 0) << chunk << listed.err;
    const nlohmann::json json = nlohmann::json::parse(listed.out, nullptr, false);
    EXPECT_EQ(Cells(json["rows"]), Cells(List({Demo(), "--chunk", chunk})["rows"])) << chunk;
  }
}

// The file position of a table header of the user database ("DB@T" NAME) and of its first
// record offset.
std::pair<std::size_t, std::size_t> TableAt(const std::vector<std::uint8_t>& bytes,
                                            const std::string& name) {
  // find_end takes the last occurrence of the tag in the file.
  const std::string tag = "DB@T" + name;
  const auto header = static_cast<std::size_t>(
      std::find_end(bytes.begin(), bytes.end(), tag.begin(), tag.end()) - bytes.begin());
  // When the tag is absent, header equals bytes.size() and this expectation fails.
  EXPECT_LT(header, bytes.size()) << name;
  // Skips the 8-byte tag, 2 bytes, a run whose length is the byte at header + 9, and 2 more. For
  // example, a length byte of 4 puts the first record offset at header + 16.
  return {header, header + 8 + 2 + bytes[header + 9] + 2};
}

// Two services at one offset and a TP over the services' table header: the database opens,
// and the open says what is wrong.
TEST_F(CliDemo, ADamagedUserDatabaseIsSaidToBeWhenOpened) {
  TempDir dir;
  auto bytes = testing::ReadBytes(Demo());
  const std::size_t user = ChunkOffset(Demo(), kUserDbChunkId);
  // No checksum, so the changed bytes are not rejected for that reason.
  StoreBe32(bytes.data() + user + 12, kNoCrcMarker);
  // Record offsets in the tables count from here: the chunk offset plus kUserDbAreaOffset and
  // kUserDbRegionSkip.
  const std::size_t region = user + kUserDbAreaOffset + kUserDbRegionSkip;
  const auto [services_header, services] = TableAt(bytes, "PT01");
  // Copies the first service's offset into the next slot, four bytes on, so services 0 and 1 lie
  // at one offset.
  StoreLe32(bytes.data() + services + 4, LoadLe32(bytes.data() + services));
  const auto [tps_header, tps] = TableAt(bytes, "TT01");
  // The first TP's offset is set to the services' table header, relative to the region, so that
  // record overlaps the header.
  StoreLe32(bytes.data() + tps, static_cast<std::uint32_t>(services_header - region));
  const std::string damaged = dir.Write("damaged.bin", bytes);

  char header_at[32];
  // The message prints that relative offset in hex, so the expected text is built from the same
  // value.
  std::snprintf(header_at, sizeof header_at, "0x%zX", services_header - region);
  const std::string same =
      "warning: The user database is damaged: 1 record lies at the same "
      "offset as another (the first: service slot 0 and service slot 1 at 0x";
  const std::string over =
      "warning: The user database is damaged: 1 record overlaps its table "
      "headers (the first: transponder slot 0 at " +
      std::string(header_at) + ").\n";
  const CommandResult listed =
      Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "list", damaged, "--chunk", "user"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_NE(listed.err.find(same), std::string::npos) << listed.err;
  EXPECT_NE(listed.err.find(over), std::string::npos) << listed.err;
  // An edit with an empty script opens the same way and gives the same warning.
  const CommandResult edited =
      Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "edit", damaged, "-", "--chunk", "user"}, "");
  EXPECT_NE(edited.err.find(same), std::string::npos) << edited.err;
  // A sound database opens without a word.
  EXPECT_EQ(Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "list", Demo(), "--chunk", "user"}).err,
            "");
}

// A lineup small enough to read: service IDs above 255, so both bytes of a 16-bit field count.
void WriteSmallLineup(const TempDir& dir) {
  // Three CSV files under data/: two satellites, two transponders and three services, which the
  // sample command reads with --samples.
  std::filesystem::create_directory(dir.File("data"));
  dir.WriteText("data/satellites.csv",
                "name,orbital_position_tenths,east_west\nAstra 19.2E,192,E\nThor 0.8W,8,W\n");
  dir.WriteText("data/transponders.csv",
                "sat_orbital_position_tenths,east_west,frequency_mhz,polarisation,"
                "symbol_rate_ksps\n192,E,11494,H,22000\n8,W,10872,V,27500\n");
  dir.WriteText("data/services.csv",
                "sat_orbital_position_tenths,east_west,frequency_mhz,polarisation,"
                "symbol_rate_ksps,service_id,name,type,video_pid,audio_pid1,audio_pid2,"
                "audio_pid3,pcr_pid,scrambled\n"
                "192,E,11494,H,22000,61234,Das Erste HD,TV,5101,5102,5103,,5101,0\n"
                "192,E,11494,H,22000,10302,Bayern 3,Radio,,5202,,,5202,0\n"
                "8,W,10872,V,27500,4660,NRK1,TV,512,640,641,642,512,1\n");
}

// Records that end inside a 32-bit word: the field in that last word (the service ID of a
// service and of a default service, the symbol rate of a TP) survives every database form.
TEST(Cli, FieldsInTheLastPartialWordSurviveEveryDatabaseForm) {
  TempDir dir;
  WriteSmallLineup(dir);
  const std::string tmpl = KESTRAVIN_FIXTURES_DIR "/partial_words.h";
  const auto run = [&](std::vector<std::string> args) {
    // Every command gets the fixture template first, and every run is expected to exit with 0.
    args.insert(args.begin(), {"--template", tmpl});
    const CommandResult result = Cli(args);
    EXPECT_EQ(result.status, 0) << result.err;
    return result;
  };
  const auto list = [&](std::vector<std::string> args) {
    args.insert(args.begin(), "list");
    return nlohmann::json::parse(run(args).out, nullptr, false);
  };
  const std::string image = dir.File("lineup.bin");
  // Builds an image from the small lineup with that template.
  run({"sample", image, "--samples", dir.Path()});
  const nlohmann::json user = list({image, "--chunk", "user"});
  ASSERT_EQ(user["rows"].size(), 3u);
  const nlohmann::json sids = {user["rows"][0]["cells"][3], user["rows"][1]["cells"][3],
                               user["rows"][2]["cells"][3]};
  EXPECT_EQ(sids, (nlohmann::json{"61234", "10302", "4660"}));
  // The second satellite's only TP: row number 1, with the frequency, polarisation and symbol rate
  // from transponders.csv in its label.
  EXPECT_EQ(user["tree"][1]["children"][0]["label"], "[ 1 ]  TP_10872_V_27500");

  const std::string copy = dir.Write("copy.bin", testing::ReadBytes(image));
  run({"save", copy, "--chunk", "user", "--write", "default"});
  run({"export", image, dir.File("lineup.df2"), "--chunk", "user"});
  run({"export", image, dir.File("lineup.ddf"), "--chunk", "user"});
  // The image, the copy saved into its default database, and both export forms must list the same
  // outline and cells.
  for (const std::string& file : {image, copy, dir.File("lineup.df2"), dir.File("lineup.ddf")}) {
    const nlohmann::json got = list({file});
    EXPECT_EQ(Outline(got["tree"]), Outline(user["tree"])) << file;
    EXPECT_EQ(Cells(got["rows"]), Cells(user["rows"])) << file;
  }
}

TEST(Cli, ACommandWithoutItsTemplateFails) {
  // /nope.ini does not exist, and a program without the bundled header has no template at all.
  TempDir dir;
  // A copy of the binary in a fresh directory. Without --template it finds no template there.
  const std::string alone = dir.File("kestravin-cli");
  std::filesystem::copy_file(KESTRAVIN_CLI, alone);
  const std::string demo = dir.File("demo.bin");
  ASSERT_EQ(Cli({"sample", demo}).status, 0);
  const std::vector<std::vector<std::string>> commands = {
      {"list", demo},
      {"save", demo},
      {"export", demo, dir.File("out.df2")},
      {"template", "show"},
  };
  for (const auto& command : commands) {
    for (const bool named : {false, true}) {
      std::vector<std::string> args = command;
      if (named) args.insert(args.begin(), {"--template", "/nope.ini"});
      const CommandResult run = testing::RunCommand(named ? KESTRAVIN_CLI : alone, args);
      // A run without --template names the path where a compiled template would be written.
      const std::string missing = named ? "/nope.ini" : CompiledTemplateWritePath();
      EXPECT_EQ(run.status, 1) << ::testing::PrintToString(args);
      EXPECT_EQ(run.err, "Kestravin: \"" + missing +
                             "\" not exist\n"
                             "kestravin-cli: \"" +
                             missing +
                             "\": No such file or directory. Compile a template from a template "
                             "header (*.h): File → Load Template… in the editor, or "
                             "kestravin-cli template compile HEADER OUT.\n");
      EXPECT_EQ(run.out, "");
    }
  }
  // The failed export left no file behind.
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.df2")));
}

// Input that is no regular file is refused at once, with the path and why; a FIFO without a
// writer would otherwise hold the program for ever.
TEST(Cli, OnlyRegularFilesAreRead) {
  TempDir dir;
  const std::string fifo = dir.File("fifo.bin");
  // /dev/null behind a symlink is reported as a device, so the check looks through the link.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir.File("folder.bin");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  const std::string device = dir.File("device.bin");
  ASSERT_EQ(::symlink("/dev/null", device.c_str()), 0);
  const struct {
    std::string path;
    std::string why;
  } inputs[] = {
      {fifo, "not a regular file (a FIFO)"},
      {folder, "Is a directory"},
      {device, "not a regular file (a device)"},
  };
  for (const auto& input : inputs) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"list", input.path},
                                                 std::vector<std::string>{"chunks", input.path},
                                                 std::vector<std::string>{"crc", input.path}}) {
      std::vector<std::string> full = {"--template", KESTRAVIN_SAMPLE_TEMPLATE};
      full.insert(full.end(), args.begin(), args.end());
      // Spawned as a ChildProcess, so a read that blocks on the FIFO ends after 60 seconds instead
      // of holding the suite.
      testing::ChildProcess cli(KESTRAVIN_CLI, full);
      const auto status = cli.Wait(std::chrono::seconds(60));
      ASSERT_TRUE(status.has_value()) << "hung: " << ::testing::PrintToString(full);
      EXPECT_EQ(*status, 1) << ::testing::PrintToString(full);
      EXPECT_NE(cli.Err().find("\"" + input.path + "\": " + input.why + "\n"), std::string::npos)
          << cli.Err();
    }
  }
}

// The editor's message stays as it was; the cause follows it on a line of its own.
TEST(Cli, AFailureToReadSaysWhy) {
  TempDir dir;
  const std::string missing = dir.File("missing.bin");
  const std::string empty = dir.WriteText("empty.bin", "");
  const std::string missing_ddf = dir.File("missing.ddf");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"list", missing},
       "Kestravin: Unrecognized file\nkestravin-cli: \"" + missing +
           "\": No such file or directory\n"},
      {{"list", empty, "--chunk", "user"},
       "Kestravin: Unrecognized file\nkestravin-cli: \"" + empty + "\": empty file\n"},
      {{"list", missing_ddf},
       "Kestravin: Check failed\nkestravin-cli: \"" + missing_ddf +
           "\": No such file or directory\n"},
      {{"save", missing},
       "Kestravin: Unrecognized file\nkestravin-cli: \"" + missing +
           "\": No such file or directory\n"},
      {{"chunks", missing}, "kestravin-cli: \"" + missing + "\": No such file or directory\n"},
      {{"chunks", empty}, "kestravin-cli: \"" + empty + "\": empty file\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--template", KESTRAVIN_SAMPLE_TEMPLATE};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandResult run = Cli(args);
    EXPECT_EQ(run.status, 1) << ::testing::PrintToString(args);
    EXPECT_EQ(run.err, c.err) << ::testing::PrintToString(args);
  }
  // chunks on a missing file still prints count=0 on stdout besides the error.
  EXPECT_EQ(Cli({"chunks", missing}).out, "count=0\n");
}

TEST_F(CliDemo, ADefaultDatabaseFileIsWrittenOnceAndOnlyWhenTheScriptSucceeded) {
  // A *.ddf holding the with-order form: opening it in the editor rewrites it at once.
  TempDir dir;
  const std::string df2 = dir.File("lineup.df2");
  // The exported df2 is copied under a .ddf name, so the .ddf holds the with-order form.
  ASSERT_EQ(Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "export", Demo(), df2}).status, 0);
  const std::vector<std::uint8_t> with_order = testing::ReadBytes(df2);
  const std::string ddf = dir.Write("lineup.ddf", with_order);
  // The tp-add repeats the first TP's settings, so the script is refused at its third line, after
  // an edit has already been made.
  const std::string refused = dir.WriteText(
      "refused.txt", "select tp 1 1\nedit 1 name=Changed\ntp-add 1 frq=10714 pol=h sym=22000\n");
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"edit", ddf, refused},
        std::vector<std::string>{"save", ddf, "--script", refused}}) {
    std::vector<std::string> args = {"--template", KESTRAVIN_SAMPLE_TEMPLATE};
    args.insert(args.end(), command.begin(), command.end());
    const CommandResult run = Cli(args);
    EXPECT_EQ(run.status, 1) << run.err;
    // Even though opening this file would rewrite it, a refused script leaves its bytes untouched,
    // for edit and for save --script alike.
    EXPECT_EQ(testing::ReadBytes(ddf), with_order) << ::testing::PrintToString(command);
  }
  const CommandResult edited = Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "edit", ddf, "-"},
                                   "select tp 1 1\nedit 1 name=Once\n");
  ASSERT_EQ(edited.status, 0) << edited.err;
  // A successful script rewrites the file, and the new name is listed.
  EXPECT_NE(testing::ReadBytes(ddf), with_order);
  EXPECT_EQ(List({ddf, "--node", "tp:1:1"})["rows"][0]["cells"][1], "Once");
}

TEST_F(CliDemo, ASaveRefusesReadOnlyFilesAndWritesThroughLinks) {
  TempDir dir;
  const std::vector<std::uint8_t> demo = testing::ReadBytes(Demo());
  const std::string locked = dir.Write("locked.bin", demo);
  // Mode 0444. Save must refuse and leave the bytes as they were.
  ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
  const CommandResult refused = Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "save", locked});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("\"" + locked + "\" is read-only\n"), std::string::npos)
      << refused.err;
  EXPECT_EQ(testing::ReadBytes(locked), demo);

  // Export through a link: the link stays, the file it names gets the database.
  const std::string target = dir.WriteText("target.df2", "old");
  const std::string link = dir.File("link.df2");
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  const CommandResult exported =
      Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "export", Demo(), link});
  ASSERT_EQ(exported.status, 0) << exported.err;
  // The link is still a link, and its target now lists the demo's cells.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(Cells(List({target})["rows"]), Cells(List({Demo()})["rows"]));
}

// A lineup that outgrows the default database's area is not saved cut short: nothing is
// written, the message says by how much, and the status is 1.
TEST_F(CliDemo, ADatabaseThatOutgrowsItsAreaIsNotSaved) {
  TempDir dir;
  std::string script = "select tp 1 1\n";
  // 1400 inserted services push the default database past its area. The message gives the needed
  // and available sizes, and the copy is untouched.
  for (int i = 0; i < 1400; ++i)
    script += "insert name=Fi sid=" + std::to_string(i + 1) + "\n";
  const std::string copy = dir.Write("copy.bin", testing::ReadBytes(Demo()));
  const CommandResult run =
      Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "edit", copy, "-"}, script);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "Kestravin: The default database needs 0x2248A bytes; its area holds 0x20000.\n"
            "kestravin-cli: nothing was written to \"" +
                copy + "\"\n");
  EXPECT_EQ(testing::ReadBytes(copy), testing::ReadBytes(Demo()));
}

// An image whose default-database chunk leaves 16 bytes after its header: the export fails,
// and a file already at the target stays as it was.
TEST_F(CliDemo, AFailedExportLeavesTheTargetAsItWas) {
  TempDir dir;
  auto bytes = testing::ReadBytes(Demo());
  const std::size_t defaults = ChunkOffset(Demo(), kDefaultDbChunkId);
  // Length 16, the value at +8 set to the header size plus 16, and no checksum. The chunk then
  // leaves 16 bytes after its header.
  StoreBe32(bytes.data() + defaults + 4, 16);
  StoreBe32(bytes.data() + defaults + 8, kChunkHeaderSize + 16);
  StoreBe32(bytes.data() + defaults + 12, kNoCrcMarker);
  const std::string image = dir.Write("tight.bin", bytes);
  const std::string keep = dir.WriteText("keep.df2", "kept");
  const CommandResult run = Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "export", image, keep});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("its area holds 0x10.\n"), std::string::npos) << run.err;
  // The target still holds exactly "kept".
  EXPECT_EQ(testing::ReadBytes(keep), (std::vector<std::uint8_t>{'k', 'e', 'p', 't'}));
}

// Export and save write only to a regular file: a FIFO or a device behind a link is refused
// with its path and stays where it was.
TEST_F(CliDemo, SavesRefuseTargetsThatAreNoRegularFile) {
  TempDir dir;
  const std::string fifo = dir.File("fifo.df2");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string device = dir.File("device.bin");
  ASSERT_EQ(::symlink("/dev/null", device.c_str()), 0);
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"export", Demo(), fifo}, "\"" + fifo + "\": not a regular file (a FIFO)\n"},
      {{"export", Demo(), device}, "\"" + device + "\": not a regular file (a device)\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--template", KESTRAVIN_SAMPLE_TEMPLATE};
    args.insert(args.end(), c.args.begin(), c.args.end());
    testing::ChildProcess cli(KESTRAVIN_CLI, args);
    const auto status = cli.Wait(std::chrono::seconds(60));
    ASSERT_TRUE(status.has_value()) << "hung: " << ::testing::PrintToString(args);
    EXPECT_EQ(*status, 1);
    EXPECT_NE(cli.Err().find(c.err), std::string::npos) << cli.Err();
  }
  // lstat, not stat: the FIFO must still be a FIFO, and the device link must still be a link
  // rather than what it names.
  struct stat st {};
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(std::filesystem::is_symlink(device));
}

// A script, like a list it names, is read whole from a regular file (or stdin) before it runs,
// within bounds; a script that cannot be read is refused and nothing is saved.
TEST_F(CliDemo, ScriptsAndListsAreReadWithinBounds) {
  TempDir dir;
  const std::string fifo = dir.File("fifo.txt");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir.File("folder.txt");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  const std::string long_line =
      dir.WriteText("long.txt", "select all\n# " + std::string(kMaxInputLine, 'x') + "\n");
  // The CSV's third line has kMaxInputLine + 1 commas. The error names the CSV, not the script
  // that names it.
  const std::string commas = dir.WriteText(
      "commas.csv", "Service Name\nDas Erste HD\n" + std::string(kMaxInputLine + 1, ',') + "\n");
  const std::string order = dir.WriteText("order.txt", "apply-order " + commas + "\n");
  const struct {
    std::string script;
    std::string err;
  } cases[] = {
      {"/dev/zero", "\"/dev/zero\": not a regular file (a device)\n"},
      {fifo, "\"" + fifo + "\": not a regular file (a FIFO)\n"},
      {folder, "\"" + folder + "\": Is a directory\n"},
      {long_line, "\"" + long_line + "\", line 2: longer than 1 MiB"},
      {order, "\"" + commas + "\", line 3: longer than 1 MiB"},
  };
  // One copy serves every case, and each case must leave it as the demo.
  const std::string copy = dir.Write("copy.bin", testing::ReadBytes(Demo()));
  for (const auto& c : cases) {
    const std::vector<std::string> args = {"--template", KESTRAVIN_SAMPLE_TEMPLATE, "edit", copy,
                                           c.script};
    testing::ChildProcess cli(KESTRAVIN_CLI, args);
    const auto status = cli.Wait(std::chrono::seconds(60));
    ASSERT_TRUE(status.has_value()) << "hung: " << c.script;
    EXPECT_EQ(*status, 1) << c.script;
    EXPECT_NE(cli.Err().find(c.err), std::string::npos) << cli.Err();
    EXPECT_EQ(testing::ReadBytes(copy), testing::ReadBytes(Demo())) << c.script;
  }
}

// A control character in a name would cut it (a NUL) or show as nothing: refused, naming the
// field, and nothing is saved.
TEST_F(CliDemo, ControlCharactersInNamesAreRefused) {
  TempDir dir;
  const std::string copy = dir.Write("copy.bin", testing::ReadBytes(Demo()));
  const struct {
    std::string script;
    std::string err;
  } cases[] = {
      {std::string("select tp 1 1\nedit 1 name=A\0B\n", 30),
       "Kestravin: Channel Name holds a control character (0x00); it cannot be stored.\n"},
      {"select tp 1 1\ninsert name=A\x1B[2J sid=7\n",
       "Kestravin: Channel Name holds a control character (0x1B); it cannot be stored.\n"},
      {"sat-add name=\"New\x7F\" position=3\n",
       "Kestravin: Satellite Name holds a control character (0x7F); it cannot be stored.\n"},
  };
  for (const auto& c : cases) {
    const CommandResult run =
        Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "edit", copy, "-"}, c.script);
    EXPECT_EQ(run.status, 1) << c.script;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(testing::ReadBytes(copy), testing::ReadBytes(Demo()));
  }
}

// A `*.df2` whose order numbers have gaps (10, 20, ...), as a receiver may leave them.
std::string GappedDf2(const TempDir& dir) {
  // Numbers the services 10, 20, 30 and so on, in satellite, TP and service order. "order += 10"
  // assigns and yields the new value.
  auto lineup = testing::SmallLineup();
  std::int16_t order = 0;
  for (auto& sat : lineup) {
    for (auto& tp : sat.transponders) {
      for (auto& service : tp.services)
        service.order = order += 10;
    }
  }
  testing::TestDatabase source(lineup);
  // The buffer starts with a generated chunk header. The file gets only the bytes after it.
  std::vector<std::uint8_t> buffer(kDefaultDbBufferSize, 0);
  const auto header = EncodeChunkHeader(GeneratedDefaultDbHeader());
  std::copy(header.begin(), header.end(), buffer.begin());
  EXPECT_TRUE(GenerateDefaultDatabase(source.db, buffer));
  return dir.Write("gapped.df2", {buffer.begin() + kChunkHeaderSize, buffer.end()});
}

// Opening a file shows "All Services" first, which closes the gaps; every node lists its
// services with the order numbers and cells the editor shows after choosing it.
TEST(Cli, EveryNodeListsWhatTheEditorShowsAfterOpening) {
  TempDir dir;
  const std::string file = GappedDf2(dir);
  const auto list = [&](const std::string& node) {
    const CommandResult result =
        Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "list", file, "--node", node});
    EXPECT_EQ(result.status, 0) << result.err;
    return nlohmann::json::parse(result.out, nullptr, false)["rows"];
  };
  const nlohmann::json all = list("all");
  ASSERT_EQ(all.size(), 5u);
  std::map<int, nlohmann::json> by_slot;
  for (std::size_t i = 0; i < all.size(); ++i) {
    // After opening, All Services numbers the five services 0 to 4, closing the gaps of 10.
    EXPECT_EQ(all[i]["order"], i);
    // Keyed by slot, so each node's row can be matched to its row in All Services.
    by_slot[all[i]["slot"]] = all[i];
  }
  for (const char* node : {"sat:1", "sat:2", "tp:1:1", "tp:1:2", "tp:2:1"}) {
    SCOPED_TRACE(node);
    const nlohmann::json rows = list(node);
    EXPECT_FALSE(rows.empty());
    for (const auto& row : rows) {
      const nlohmann::json& shown = by_slot[row["slot"]];
      EXPECT_EQ(row["order"], shown["order"]);
      nlohmann::json cells = row["cells"];
      nlohmann::json shown_cells = shown["cells"];
      cells.erase(0);  // the Index cell counts the rows of the node
      shown_cells.erase(0);
      EXPECT_EQ(cells, shown_cells);
    }
  }
}

TEST(Cli, BadUsageExitsWithTwo) {
  EXPECT_EQ(Cli({}).status, 2);
  EXPECT_EQ(Cli({"nonsense"}).status, 2);
  EXPECT_EQ(Cli({"crc"}).status, 2);
  // --yes together with --no is a usage error. --help alone exits with 0.
  EXPECT_EQ(Cli({"--yes", "--no", "crc", "x"}).status, 2);
  EXPECT_EQ(Cli({"--help"}).status, 0);
}

TEST(Cli, AWordThatNamesNoCommandIsSaidToBeNone) {
  const std::string none = "\"bogus\" is not a command; the commands are crc, chunks, template";
  const struct {
    std::vector<std::string> args;
    bool saysNoCommand;
  } cases[] = {
      {{"bogus"}, true},
      {{"--yes", "bogus", "x"}, true},
      {{"--template", "t.h", "bogus"}, true},
      {{"crc", "a", "bogus"}, false},  // a command with one word too many
      {{"--bogus"}, false},            // an option, not a command
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const CommandResult result = Cli(c.args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.find(none) != std::string::npos, c.saysNoCommand) << result.err;
  }
}

// What an edit script must leave: the outline, the services of one transponder and the
// service order, computed here from the demo's own listing.
struct ScriptedLineup {
  std::vector<std::pair<std::string, std::vector<std::string>>> satellites;  // TP parts
  // The service names of one TP, in list order.
  std::vector<std::string> tpServices;
};

std::string TpPart(const std::string& label) {
  // Drops the row number in front of "TP"; for example, "[ 1 ]  TP_10872_V_27500" becomes
  // "TP_10872_V_27500".
  return label.substr(label.find("TP"));
}

// The second cell of each row is the service name.
std::vector<std::string> Names(const nlohmann::json& rows) {
  std::vector<std::string> out;
  for (const auto& row : rows)
    out.push_back(row["cells"][1]);
  return out;
}

ScriptedLineup Lineup(const nlohmann::json& tree) {
  ScriptedLineup out;
  for (const auto& sat : tree) {
    std::vector<std::string> tps;
    for (const auto& tp : sat["children"])
      tps.push_back(TpPart(tp["label"]));
    out.satellites.emplace_back(sat["label"], tps);
  }
  return out;
}

// "tp:S:T" of the transponder with the TP part under the satellite with the label.
std::string NodeOf(const nlohmann::json& tree, const std::string& satellite,
                   const std::string& tp) {
  for (std::size_t s = 0; s < tree.size(); ++s) {
    if (tree[s]["label"] != satellite) continue;
    const auto& tps = tree[s]["children"];
    for (std::size_t t = 0; t < tps.size(); ++t) {
      if (TpPart(tps[t]["label"]) == tp) {
        // 1-based satellite and TP positions, in the node form the program takes.
        return "tp:" + std::to_string(s + 1) + ":" + std::to_string(t + 1);
      }
    }
  }
  return "none";
}

template <typename T>
void MoveTo(std::vector<T>& v, std::size_t from, std::size_t to) {
  // to is the index after removal; for example, MoveTo on {a, b, c} from 0 to 2 gives {b, c, a}.
  T item = v[from];
  v.erase(v.begin() + static_cast<std::ptrdiff_t>(from));
  v.insert(v.begin() + static_cast<std::ptrdiff_t>(to), item);
}

// Service, satellite and transponder commands on the demo image: fourteen steps.
constexpr const char* kMixedScript = R"(# services of Astra's first transponder
select tp 1 1
edit 1 name="Renamed One" type=radio apid1=600 pcr=600
insert 2 name=Inserted vpid=100 apid1=101 pcr=100 scramble=yes
insert name=Appended sid=77
delete 4 5
move 1 3
switch 2 4
# satellites and transponders
sat-add name="Test Sat" lnb=universal longitude=19.2 ew=west diseqc=3/8
tp-add 15 frq=11111 pol=v sym=22000
sat-edit 2 name="Hotbird Edited" position=7
tp-edit 1 2 frq=10730 pol=v sym=23000
tp-move 1 3 1
tp-delete 1 4
sat-move 15 1
sat-delete 4
)";

TEST_F(CliDemo, AnEditScriptSurvivesBothDatabases) {
  TempDir dir;
  const nlohmann::json before = List({Demo(), "--chunk", "user", "--node", "tp:1:1"});
  const std::size_t all_before = List({Demo(), "--chunk", "user"})["rows"].size();
  ScriptedLineup want = Lineup(before["tree"]);
  want.tpServices = Names(before["rows"]);
  ASSERT_GE(want.tpServices.size(), 6u);
  // tp-delete 1 4 runs after tp-move 1 3 1 has put the third TP first, so it removes the original
  // fourth (index 3). sat-delete 4 runs after the new satellite has moved to the front, so it
  // removes the original third (index 2).
  const std::size_t deleted_tp_services = before["tree"][0]["children"][3]["serviceCount"];
  const std::size_t deleted_sat_services = before["tree"][2]["serviceCount"];

  const std::string script = kMixedScript;
  auto& s = want.tpServices;
  s[0] = "Renamed One";
  // insert 2 puts the new service at row 2, ahead of the original second service.
  s.insert(s.begin() + 1, "Inserted");
  s.push_back("Appended");
  // delete 4 5 counts rows after the insert. Rows 4 and 5 are the original third and fourth
  // services, now at indices 3 and 4.
  s.erase(s.begin() + 3, s.begin() + 5);
  // move 1 3 puts row 1 at row 3, and switch 2 4 exchanges rows 2 and 4.
  MoveTo(s, 0, 2);
  std::swap(s[1], s[3]);
  auto& sats = want.satellites;
  // The new satellite is the 15th, so tp-add 15 gives it its only TP.
  sats.push_back({"Test Sat", {"TP_11111_V_22000"}});
  sats[1].first = "Hotbird Edited";
  // tp-edit 1 2 changes the second TP of the first satellite, which also changes its label.
  sats[0].second[1] = "TP_10730_V_23000";
  MoveTo(sats[0].second, 2, 0);
  sats[0].second.erase(sats[0].second.begin() + 3);
  // sat-move 15 1 brings the new satellite to the front. The delete below then counts in that new
  // order.
  MoveTo(sats, 14, 0);
  sats.erase(sats.begin() + 3);

  const std::string copy = dir.Write("copy.bin", testing::ReadBytes(Demo()));
  const CommandResult edited =
      Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "edit", copy, dir.WriteText("s.txt", script),
           "--chunk", "user", "--write", "default,user"});
  ASSERT_EQ(edited.status, 0) << edited.err;

  for (const char* chunk : {"default", "user"}) {
    const nlohmann::json tree = List({copy, "--chunk", chunk, "--node", "sat:1"})["tree"];
    ScriptedLineup got = Lineup(tree);
    // The first TP is no longer at position 1 after the moves, so its node is found by its label.
    const std::string node = NodeOf(tree, before["tree"][0]["label"], "TP_10714_H_22000");
    const nlohmann::json tp = List({copy, "--chunk", chunk, "--node", node});
    // Both databases keep the navigator's order of satellites and TPs.
    EXPECT_EQ(got.satellites, want.satellites) << chunk;
    EXPECT_EQ(Names(tp["rows"]), want.tpServices) << chunk;
    for (const auto& row : tp["rows"]) {
      if (row["cells"][1] == "Renamed One") {
        EXPECT_EQ(row["cells"][2], "Radio");
      }
      if (row["cells"][1] == "Inserted") {
        EXPECT_EQ(row["cells"][10], "Yes");
      }
    }
    // All Services by order number: the insert took row 2's number and moved the run after it
    // up by one, so the transponder's services still lead in their list's order; the appended
    // one came last.
    const std::vector<std::string> all = Names(List({copy, "--chunk", chunk})["rows"]);
    // Two services inserted and two deleted, less the services of the deleted TP and the deleted
    // satellite.
    EXPECT_EQ(all.size(), all_before + 2 - 2 - deleted_tp_services - deleted_sat_services);
    const std::vector<std::string> head(s.begin(), s.end() - 1);
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + head.size()), head) << chunk;
    EXPECT_EQ(all.back(), "Appended") << chunk;
  }
}

// Inserting before row 12 of a transponder is inserting into the receiver's numbering: the new
// service takes that row's place in "All Services" and no other service changes its place (the
// transponder's last one used to drop to the end).
TEST_F(CliDemo, InsertTakesThePlaceOfItsRowAndMovesNoOtherService) {
  TempDir dir;
  const nlohmann::json tp = List({Demo(), "--chunk", "user", "--node", "tp:1:6"})["rows"];
  ASSERT_GE(tp.size(), 13u);
  std::vector<std::string> want = Names(List({Demo(), "--chunk", "user"})["rows"]);
  // Row 12 is tp[11], and its order number is its index in All Services, where the new service is
  // expected.
  const auto at = want.begin() + tp[11]["order"].get<int>();
  ASSERT_EQ(*at, tp[11]["cells"][1]);
  want.insert(at, "Between");

  const std::string copy = dir.Write("copy.bin", testing::ReadBytes(Demo()));
  const CommandResult run =
      Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "edit", copy, "-", "--chunk", "user", "--write",
           "default,user"},
          "select tp 1 6\ninsert 12 name=Between vpid=100 apid1=101 pcr=100\n");
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* chunk : {"default", "user"}) {
    EXPECT_EQ(Names(List({copy, "--chunk", chunk})["rows"]), want) << chunk;
    const nlohmann::json after = List({copy, "--chunk", chunk, "--node", "tp:1:6"})["rows"];
    EXPECT_EQ(after[11]["cells"][1], "Between") << chunk;
  }
}

// Satellites and TPs moved and saved into the user database alone come back in their new order,
// without a word; a save with nothing moved writes the bytes it read.
TEST_F(CliDemo, MovesSavedIntoTheUserDatabaseAreKept) {
  TempDir dir;
  const auto save = [&](const std::string& script) {
    const std::string copy = dir.Write("copy.bin", testing::ReadBytes(Demo()));
    const CommandResult run = Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "edit", copy, "-",
                                   "--chunk", "user", "--write", "user"},
                                  script);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return copy;
  };
  EXPECT_EQ(testing::ReadBytes(save("select all\n")), testing::ReadBytes(Demo()));

  ScriptedLineup want = Lineup(List({Demo(), "--chunk", "user"})["tree"]);
  // sat-move 3 1 puts satellite 3 first, and tp-move 1 5 1 moves its fifth TP to the top. Three
  // tp-down steps on satellite 6 carry its first TP to the fourth place.
  MoveTo(want.satellites, 2, 0);
  MoveTo(want.satellites[0].second, 4, 0);
  MoveTo(want.satellites[5].second, 0, 3);
  const std::string moved = save(
      "sat-move 3 1\ntp-move 1 5 1\ntp-down 6 1\ntp-down 6 2\n"
      "tp-down 6 3\n");
  EXPECT_EQ(Lineup(List({moved, "--chunk", "user"})["tree"]).satellites, want.satellites);
}

TEST_F(CliDemo, AScriptStopsAtARefusalAndLeavesTheFile) {
  TempDir dir;
  const std::string copy = dir.Write("copy.bin", testing::ReadBytes(Demo()));
  const auto run = [&](const std::string& script) {
    return Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "edit", copy, "-"}, script);
  };
  // The name edit comes before the refused line, yet the file check below shows nothing was saved.
  const CommandResult refused = run("select tp 1 1\nedit 1 name=X\nedit 1 vpid=8191 sid=0\n");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "Kestravin: Video Pid: [32,  8190]\n");
  // 70000 is beyond the range the message gives, and it is refused rather than stored.
  const CommandResult wrapped = run("select tp 1 1\nedit 1 sid=70000\n");
  EXPECT_EQ(wrapped.status, 1);
  EXPECT_EQ(wrapped.err, "Kestravin: Service ID: [0,  65535]\n");
  // Row 2 has no audio PID: a second one would be stored and then dropped.
  const CommandResult gap = run("select tp 1 1\nedit 2 apid2=77\n");
  EXPECT_EQ(gap.status, 1);
  EXPECT_EQ(gap.err, "Kestravin: Audio Pid2 needs an Audio Pid1.\n");
  const CommandResult twice = run("tp-add 1 frq=10714 pol=h sym=22000\n");
  EXPECT_EQ(twice.status, 1);
  EXPECT_EQ(twice.err, "Kestravin: TP Setting existed!\n");
  const CommandResult moved = run("select tp 1 1\nmove 1 1\n");
  EXPECT_EQ(moved.err, "Kestravin: Same to index selected\n");
  // An unknown command, a row out of range and an unknown key are script errors, with status 2.
  EXPECT_EQ(run("select tp 1 1\nfrobnicate 1\n").status, 2);
  EXPECT_EQ(run("select tp 1 1\nedit 99 name=X\n").status, 2);
  EXPECT_EQ(run("select tp 1 1\nedit 1 colour=red\n").status, 2);
  EXPECT_EQ(testing::ReadBytes(copy), testing::ReadBytes(Demo()));

  const CommandResult found =
      run("select tp 1 1\nfind-partial HD\nnext\nfind \"tva ostbayern hd\"\nfind nothing\n");
  EXPECT_EQ(found.status, 0);
  EXPECT_EQ(found.out, "row 1\nrow 3\nrow 3\nnot found\n");
}

// ROWS, sort and dedupe through scripts, checked in the file they save.
TEST_F(CliDemo, ManyRowsAtOnceSaveWhatTheScriptSaid) {
  TempDir dir;
  const nlohmann::json before = List({Demo(), "--node", "tp:1:1"});
  const std::vector<std::string> names = Names(before["rows"]);
  ASSERT_GE(names.size(), 6u);
  const auto run = [&](const std::string& script) {
    const std::string copy = dir.Write("copy.bin", testing::ReadBytes(Demo()));
    const CommandResult result =
        Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "edit", copy, "-"}, script);
    EXPECT_EQ(result.status, 0) << script << result.err;
    return std::pair(result.out, Names(List({copy, "--node", "tp:1:1"})["rows"]));
  };

  // Rows 1, 2 and 4 as a block from row 3 of the rows left around them.
  std::vector<std::string> block = {names[0], names[1], names[3]};
  // move 1-2,4 3 takes rows 1, 2 and 4 out and inserts them as a block at row 3 of what is left,
  // giving [n2, n4, n0, n1, n3, n5, ...].
  std::vector<std::string> want = names;
  want.erase(want.begin() + 3);
  want.erase(want.begin(), want.begin() + 2);
  want.insert(want.begin() + 2, block.begin(), block.end());
  EXPECT_EQ(run("select tp 1 1\nmove 1-2,4 3\n").second, want);
  // down 1,4-5 moves row 1 below row 2 and the block 4-5 below row 6. The three swaps give [n1,
  // n0, n2, n5, n3, n4].
  std::vector<std::string> down = names;
  std::swap(down[4], down[5]);
  std::swap(down[3], down[4]);
  std::swap(down[0], down[1]);
  EXPECT_EQ(run("select tp 1 1\ndown 1,4-5\n").second, down);

  const std::vector<std::string> sorted = run("select tp 1 1\nsort \"Service Name\" desc\n").second;
  const auto lower = [](std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
  };
  // The names must be in descending order, comparing ASCII letters without case, and must be the
  // same names as before.
  EXPECT_TRUE(std::ranges::is_sorted(sorted, std::greater<>(), lower));
  EXPECT_TRUE(std::ranges::is_permutation(sorted, names));

  // A twin of row 1 inserted below it is the one that goes.
  const std::string sid = before["rows"][0]["cells"][3];
  const auto [said, deduped] =
      run("select tp 1 1\ninsert 2 name=Twin sid=" + sid + " vpid=100 apid1=101 pcr=100\ndedupe\n");
  EXPECT_EQ(said, "removed 1\n");
  // dedupe reports one removal, and the names are back to the original list.
  EXPECT_EQ(deduped, names);
}

TEST_F(CliDemo, CheckFindsNothingInTheDemoAndATwinInAnEditedCopy) {
  for (const char* chunk : {"default", "user"}) {
    const CommandResult clean =
        Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "check", Demo(), "--chunk", chunk});
    EXPECT_EQ(clean.status, 0) << clean.out << clean.err;
    // A sound database prints nothing and exits with 0, for both chunks.
    EXPECT_EQ(clean.out, "");
  }
  TempDir dir;
  const std::string copy = dir.Write("copy.bin", testing::ReadBytes(Demo()));
  const nlohmann::json first = List({Demo(), "--node", "tp:1:1"})["rows"][0];
  const std::string sid = first["cells"][3];
  const std::string name = first["cells"][1];
  ASSERT_EQ(Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "edit", copy, "-"},
                "select tp 1 1\ninsert 2 name=Twin sid=" + sid + " vpid=100 apid1=101 pcr=100\n")
                .status,
            0);
  const CommandResult twin = Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "check", copy});
  EXPECT_EQ(twin.status, 1);
  // Status 1, with one line naming both services, their rows and the shared service ID.
  EXPECT_EQ(twin.out, "service \"Twin\" (row 2): repeats service \"" + name +
                          "\" (row 1) (Service ID " + sid + ")\n");
  EXPECT_EQ(Cli({"check", copy, "--chunk", "both"}).status, 2);
}

TEST_F(CliDemo, RowsOutsideTheListOrNotRowsAtAllAreRefused) {
  TempDir dir;
  const std::string copy = dir.Write("copy.bin", testing::ReadBytes(Demo()));
  struct Case {
    std::string line;
    int status;
    std::string err;
  };
  // Status 1 for moves the editor refuses, and status 2 for rows or words the parser rejects.
  // After all the cases the copy must still equal the demo.
  const std::vector<Case> cases = {
      {"move 1-2 6", 1, "Kestravin: Invalid index\n"},
      {"move 1,3 0", 1, "Kestravin: Invalid index\n"},
      {"move 2 2", 1, "Kestravin: Same to index selected\n"},
      {"up 0-2", 2, "script line 2: there is no row 0 (6 rows shown)\n"},
      {"delete 5,7", 2, "script line 2: there is no row 7 (6 rows shown)\n"},
      {"down 3-1", 2, "script line 2: \"3-1\" is not ROWS (4, 3-7 or 2,5-6,9)\n"},
      {"up 1,,2", 2, "script line 2: \"1,,2\" is not ROWS (4, 3-7 or 2,5-6,9)\n"},
      {"sort Index", 2, "script line 2: \"Index\" is not a field column of the list\n"},
      {"sort \"Service Name\" up", 2, "script line 2: sort COLUMN [asc|desc]\n"},
      {"dedupe now", 2, "script line 2: dedupe\n"},
  };
  for (const Case& c : cases) {
    const CommandResult result = Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "edit", copy, "-"},
                                     "select tp 1 1\n" + c.line + "\n");
    EXPECT_EQ(result.status, c.status) << c.line;
    EXPECT_EQ(result.err, c.err) << c.line;
  }
  EXPECT_EQ(testing::ReadBytes(copy), testing::ReadBytes(Demo()));
}

// Undo and redo inside scripts: every result is compared byte for byte with the file the
// equivalent script without them saves.
class CliUndo : public CliDemo {
 protected:
  // The demo's user database after the script, saved into both databases of a copy.
  std::vector<std::uint8_t> Saved(const std::string& script, int want_status = 0) {
    // Each call starts from a fresh copy. last keeps the run so a test can read its stderr.
    const std::string copy = dir.Write("copy.bin", testing::ReadBytes(Demo()));
    const CommandResult run = Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "edit", copy, "-",
                                   "--chunk", "user", "--write", "default,user"},
                                  script);
    EXPECT_EQ(run.status, want_status) << run.err;
    last = run;
    return testing::ReadBytes(copy);
  }

  TempDir dir;
  CommandResult last;
};

TEST_F(CliUndo, UndoAndRedoGiveTheBytesOfTheScriptWithoutThem) {
  const std::string s = kMixedScript;
  const std::vector<std::uint8_t> edited = Saved(s);
  const std::vector<std::uint8_t> unedited = Saved("select all\n");
  ASSERT_NE(edited, unedited);
  // undo 14 takes back all fourteen steps of kMixedScript, so the bytes equal those of saving
  // "select all".
  EXPECT_EQ(Saved(s + "undo 14\n"), unedited);
  // 5 + 9 = 14 steps, taken back in two commands.
  EXPECT_EQ(Saved(s + "undo 5\nundo 9\n"), unedited);
  EXPECT_EQ(Saved(s + "undo 14\nredo 14\n"), edited);
  // After undo 6, redo 2, redo and redo 3 bring back 2 + 1 + 3 = 6 steps.
  EXPECT_EQ(Saved(s + "undo 6\nredo 2\nredo\nredo 3\n"), edited);

  // S1, undo 1, S2 is S1 without its last command, then S2.
  const std::string s1 = "select tp 1 1\nedit 1 name=First\ndelete 2 3\ntp-delete 1 2\n";
  const std::string s1_short = "select tp 1 1\nedit 1 name=First\ndelete 2 3\n";
  const std::string s2 = "sat-edit 1 name=Renamed\nselect tp 1 1\nmove 1 2\n";
  EXPECT_EQ(Saved(s1 + "undo 1\n" + s2), Saved(s1_short + s2));
  // A new step after an undo leaves nothing to redo.
  EXPECT_EQ(Saved(s1 + "undo 1\n" + s2 + "redo\n", 1), testing::ReadBytes(Demo()));
  EXPECT_EQ(last.err, "Kestravin: Nothing to redo\n");
}

// A default-database file whose TP holds its services out of number order, as one saved after
// two of them exchanged numbers in All Services: looking at the TP changes nothing, and undoing
// every step saves what a save of the unedited file writes.
TEST_F(CliUndo, UndoingEveryStepOfADefaultDatabaseFileSavesWhatTheUneditedFileSaves) {
  const std::string df2 = dir.File("lineup.df2");
  ASSERT_EQ(Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "export", Demo(), df2}).status, 0);
  // Switching rows 1 and 3 of All Services and saving produces the file with a TP out of number
  // order.
  ASSERT_EQ(
      Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "edit", df2, "-"}, "select all\nswitch 1 3\n")
          .status,
      0);
  const auto saved = [&](const std::string& script) {
    const std::string copy = dir.Write("copy.df2", testing::ReadBytes(df2));
    const CommandResult run =
        Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "edit", copy, "-"}, script);
    EXPECT_EQ(run.status, 0) << run.err;
    return testing::ReadBytes(copy);
  };
  const std::vector<std::uint8_t> unedited = saved("select all\n");
  EXPECT_EQ(saved("select tp 1 1\n"), unedited);
  EXPECT_EQ(saved("select tp 1 1\ndown 1\nundo\n"), unedited);
  // Three steps: the down, the sat-add and the delete. select is no step, so undo 3 takes back
  // everything.
  EXPECT_EQ(saved("select tp 1 1\ndown 1\nsat-add name=X lnb=universal\nselect all\ndelete 2\n"
                  "undo 3\n"),
            unedited);
}

TEST_F(CliUndo, NothingToUndoOrRedoStopsTheScriptAndSavesNothing) {
  struct Case {
    std::string script;
    int status;
    std::string err;
  };
  const std::vector<Case> cases = {
      {"undo\n", 1, "Kestravin: Nothing to undo\n"},
      {"select tp 1 1\nedit 1 name=X\nundo 2\n", 1, "Kestravin: Nothing to undo\n"},
      {"redo\n", 1, "Kestravin: Nothing to redo\n"},
      {"select tp 1 1\nedit 1 name=X\nundo\nredo 2\n", 1, "Kestravin: Nothing to redo\n"},
      // A move that does nothing and a select are no steps.
      {"select tp 1 1\nup 1\nselect all\nundo\n", 1, "Kestravin: Nothing to undo\n"},
      {"undo 0\n", 2, "script line 1: \"0\" is not a number of steps\n"},
      {"redo x\n", 2, "script line 1: \"x\" is not a number of steps\n"},
      {"undo 1 2\n", 2, "script line 1: undo [N]\n"},
  };
  for (const Case& c : cases) {
    // Each failing case leaves the copy as the demo, and stderr holds exactly the expected
    // message.
    EXPECT_EQ(Saved(c.script, c.status), testing::ReadBytes(Demo())) << c.script;
    EXPECT_EQ(last.err, c.err) << c.script;
  }
  const CommandResult help = Cli({"edit", "--help"});
  // The edit help must list the undo and redo commands.
  EXPECT_NE(help.out.find("undo [N] | redo [N]"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace kestravin
