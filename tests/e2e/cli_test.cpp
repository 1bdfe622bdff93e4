#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/image_builder.hpp"
#include "support/run_command.hpp"
#include "support/temp_dir.hpp"

namespace kestravin {
namespace {

using testing::CommandResult;
using testing::TempDir;

CommandResult Cli(const std::vector<std::string>& args) {
  return testing::RunCommand(KESTRAVIN_CLI, args);
}

TEST(Cli, CrcPrintsTheChecksumOfAFile) {
  TempDir dir;
  EXPECT_EQ(Cli({"crc", dir.WriteText("digits", "123456789")}).out, "0x0376E6E7\n");
  EXPECT_EQ(Cli({"crc", dir.WriteText("empty", "")}).out, "0xFFFFFFFF\n");
  const CommandResult missing = Cli({"crc", dir.File("missing")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("missing"), std::string::npos);
}

TEST(Cli, ChunksListsTheVisitedChunksAndTheCount) {
  TempDir dir;
  const auto image =
      testing::FlashImageBuilder()
          .Add(testing::Chunk(0x01000000, std::vector<std::uint8_t>(64, 7)).WithName("boot"))
          .Add(testing::Chunk(0x03FC0100).WithName("defaultdb"))
          .Build();
  const CommandResult good = Cli({"chunks", dir.Write("flash.bin", image.bytes)});
  EXPECT_EQ(good.status, 0);
  const std::string first = good.out.substr(0, good.out.find('\n'));
  EXPECT_EQ(first.substr(0, 51), "offset=0x00000000 id=0x01000000 length=0x000000B0 n");
  EXPECT_NE(first.find(" name=boot"), std::string::npos);
  EXPECT_NE(good.out.find("offset=0x00000100 id=0x03FC0100 "), std::string::npos);
  EXPECT_TRUE(good.out.ends_with("count=2\n"));

  // A broken second chunk: the first is still listed, the count is 0 and the status 1.
  auto broken = image.bytes;
  broken[0x100 + 1] = 0xFB;
  const CommandResult bad = Cli({"chunks", dir.Write("broken.bin", broken)});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.out.find("id=0x01000000"), std::string::npos);
  EXPECT_TRUE(bad.out.ends_with("count=0\n"));
}

TEST(Cli, ACompiledTemplateShowsTheSameLayoutsAsItsHeader) {
  TempDir dir;
  const std::string compiled = dir.File("script.ini");
  const CommandResult compile = Cli({"template", "compile", KESTRAVIN_SAMPLE_TEMPLATE, compiled});
  EXPECT_EQ(compile.status, 0);
  EXPECT_EQ(compile.err, "Kestravin: Save template ok.\n");
  const CommandResult from_header =
      Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "template", "show"});
  const CommandResult from_compiled = Cli({"--template", compiled, "template", "show"});
  EXPECT_EQ(from_header.status, 0);
  EXPECT_EQ(from_compiled.out, from_header.out);
  EXPECT_NE(from_header.out.find("kind=2 size=60 fields=19\n"), std::string::npos);
  EXPECT_NE(from_header.out.find("\n  Video Pid valueKind=0 masked=0 pos=4 unitWidth=13 "
                                 "totalWidth=13 bitOffset=0 wordIndex=11\n"),
            std::string::npos);
  EXPECT_NE(from_header.out.find("  columns=sat_id|Transponder|frq|pol|sym|FEC\n"),
            std::string::npos);
}

TEST(Cli, TemplateFailuresAreReported) {
  TempDir dir;
  const std::string bad = dir.WriteText("bad.h", "typedef struct /*#tp_node@*/ { float f; } X;");
  const CommandResult compile = Cli({"template", "compile", bad, dir.File("out.ini")});
  EXPECT_EQ(compile.status, 1);
  EXPECT_EQ(compile.err.substr(0, 33), "Kestravin: ParseTemplate failed!\n");

  // Without --template the editor's own compiled template is used; there is none yet.
  const CommandResult show = Cli({"template", "show"});
  EXPECT_EQ(show.status, 1);
  EXPECT_NE(show.err.find("script.ini\" not exist"), std::string::npos);
}

// The demo image, written once for the tests that read it.
class CliDemo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    const CommandResult sample = Cli({"sample", dir_->File("demo.bin")});
    ASSERT_EQ(sample.status, 0) << sample.err;
  }
  static void TearDownTestSuite() { delete dir_; }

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

nlohmann::json Cells(const nlohmann::json& rows) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& row : rows)
    out.push_back(row["cells"]);
  return out;
}

TEST_F(CliDemo, BothDatabasesOfTheDemoImageHoldTheSameLineup) {
  const nlohmann::json user = List({Demo(), "--chunk", "user"});
  const nlohmann::json fallback = List({Demo()});
  ASSERT_EQ(user["tree"].size(), 14u);
  EXPECT_EQ(user["tree"][0]["label"], "Astra 1KR/1L/1M/1N");
  EXPECT_GT(user["tree"][0]["children"].size(), 100u);
  EXPECT_GT(user["rows"].size(), 1000u);
  EXPECT_EQ(Outline(user["tree"]), Outline(fallback["tree"]));
  EXPECT_EQ(Cells(user["rows"]), Cells(fallback["rows"]));
  EXPECT_EQ(user["columns"][0], "Index");
  EXPECT_EQ(user["rows"][0]["cells"][0], "  1");
  EXPECT_EQ(user["rows"][0]["order"], 0);
}

TEST_F(CliDemo, ANodeAndAFilterChooseTheRows) {
  const nlohmann::json tp = List({Demo(), "--node", "tp:1:1"});
  const nlohmann::json& first_tp = tp["tree"][0]["children"][0];
  EXPECT_EQ(tp["rows"].size(), first_tp["serviceCount"].get<std::size_t>());
  for (const auto& row : tp["rows"]) {
    EXPECT_NE(row["cells"][11].get<std::string>().find("TP_10714_H_22000 (Astra"),
              std::string::npos);
  }
  const nlohmann::json radio = List({Demo(), "--node", "sat:1", "--filter", "radio"});
  ASSERT_FALSE(radio["rows"].empty());
  for (const auto& row : radio["rows"])
    EXPECT_EQ(row["cells"][2], "Radio");
  EXPECT_TRUE(List({Demo(), "--node", "sat:2"})["rows"].empty());  // no services there

  const CommandResult missing =
      Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "list", Demo(), "--node", "sat:99"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(Cli({"list", Demo(), "--chunk", "both"}).status, 2);
}

TEST_F(CliDemo, ExportAndSaveKeepTheLineup) {
  TempDir dir;
  const nlohmann::json before = List({Demo(), "--chunk", "user"});
  const std::string df2 = dir.File("lineup.df2");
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
  EXPECT_EQ(Cli({"chunks", copy}).out.substr(Cli({"chunks", copy}).out.rfind("count=")),
            "count=3\n");
}

TEST_F(CliDemo, FilesThatDoNotOpenAreReported) {
  TempDir dir;
  const CommandResult not_image = Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "list",
                                       dir.WriteText("x.bin", std::string(300, 'x'))});
  EXPECT_EQ(not_image.status, 1);
  EXPECT_NE(not_image.err.find("Kestravin: Unrecognized file\n"), std::string::npos);
  const CommandResult other =
      Cli({"--template", KESTRAVIN_SAMPLE_TEMPLATE, "list", dir.WriteText("x.txt", "")});
  EXPECT_EQ(other.status, 1);
}

TEST(Cli, BadUsageExitsWithTwo) {
  EXPECT_EQ(Cli({}).status, 2);
  EXPECT_EQ(Cli({"nonsense"}).status, 2);
  EXPECT_EQ(Cli({"crc"}).status, 2);
  EXPECT_EQ(Cli({"--yes", "--no", "crc", "x"}).status, 2);
  EXPECT_EQ(Cli({"--help"}).status, 0);
}

}  // namespace
}  // namespace kestravin
