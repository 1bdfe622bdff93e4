// kestravin-cli convert between the bundled template and a later layout of the fixtures, and
// copy-from between two files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_command.hpp"
#include "support/temp_dir.hpp"

namespace kestravin {
namespace {

using testing::CommandResult;
using testing::TempDir;

const std::string kNext = KESTRAVIN_FIXTURES_DIR "/receiver_next.h";

CommandResult Cli(const std::string& tmpl, std::vector<std::string> args) {
  args.insert(args.begin(), {"--template", tmpl});
  return testing::RunCommand(KESTRAVIN_CLI, args, {});
}

CommandResult Cli(std::vector<std::string> args) {
  return Cli(KESTRAVIN_SAMPLE_TEMPLATE, std::move(args));
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Lower(std::string text) {
  std::ranges::transform(text, text.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

nlohmann::json List(const std::string& tmpl, const std::string& file,
                    const std::string& chunk = "default") {
  const CommandResult list = Cli(tmpl, {"list", "--chunk", chunk, file});
  EXPECT_EQ(list.status, 0) << list.err;
  return nlohmann::json::parse(list.out, nullptr, false);
}

// The same satellites and TPs in the same order, the same services in the same order with the
// same text in every column both templates have.
void ExpectSameLineup(const nlohmann::json& before, const nlohmann::json& after) {
  ASSERT_EQ(before["tree"].size(), after["tree"].size());
  for (std::size_t s = 0; s < before["tree"].size(); ++s) {
    const auto& old_sat = before["tree"][s];
    const auto& new_sat = after["tree"][s];
    EXPECT_EQ(old_sat["label"], new_sat["label"]);
    EXPECT_EQ(old_sat["serviceCount"], new_sat["serviceCount"]);
    ASSERT_EQ(old_sat["children"].size(), new_sat["children"].size()) << old_sat["label"];
    for (std::size_t t = 0; t < old_sat["children"].size(); ++t) {
      EXPECT_EQ(old_sat["children"][t]["label"], new_sat["children"][t]["label"]);
      EXPECT_EQ(old_sat["children"][t]["serviceCount"], new_sat["children"][t]["serviceCount"]);
    }
  }
  std::vector<std::pair<std::size_t, std::size_t>> shared;
  for (std::size_t a = 0; a < before["columns"].size(); ++a) {
    for (std::size_t b = 0; b < after["columns"].size(); ++b) {
      if (Lower(before["columns"][a]) == Lower(after["columns"][b])) shared.emplace_back(a, b);
    }
  }
  EXPECT_GE(shared.size(), 11u);
  ASSERT_EQ(before["rows"].size(), after["rows"].size());
  for (std::size_t r = 0; r < before["rows"].size(); ++r) {
    const auto& old_row = before["rows"][r];
    const auto& new_row = after["rows"][r];
    EXPECT_EQ(old_row["order"], new_row["order"]);
    for (const auto& [a, b] : shared) {
      ASSERT_EQ(old_row["cells"][a], new_row["cells"][b])
          << "row " << r + 1 << ", " << before["columns"][a];
    }
  }
}

class Convert : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    ASSERT_EQ(Cli({"sample", Demo()}).status, 0);
  }
  static void TearDownTestSuite() { delete dir_; }
  static std::string Demo() { return dir_->File("demo.bin"); }
  static std::string File(const std::string& name) { return dir_->File(name); }

  // A copy of the demo with the script applied to its default database.
  static std::string Edited(const std::string& name, const std::string& script) {
    const std::string path = dir_->File(name + ".bin");
    std::ofstream(path, std::ios::binary) << ReadText(Demo());
    const CommandResult edit = Cli({"edit", "--chunk", "default", "--write", "default", path,
                                    dir_->WriteText(name + ".script", script)});
    EXPECT_EQ(edit.status, 0) << script << edit.err;
    return path;
  }

  // The later layout with shorter service names: 13 characters.
  static std::string NarrowNames() {
    std::string header = ReadText(kNext);
    const std::string from = "service_name[20]";
    for (auto at = header.find(from); at != std::string::npos; at = header.find(from))
      header.replace(at, from.size(), "service_name[14]");
    return dir_->WriteText("narrow.h", header);
  }

  static TempDir* dir_;
};

TempDir* Convert::dir_ = nullptr;

TEST_F(Convert, ReopenedWithTheNewTemplateShowsTheSameLineup) {
  // The order of the source is kept, not the file's sequence.
  const std::string source = Edited("moved", "select all\nmove 7 1\nmove 20 3\n");
  const std::string out = File("next.df2");
  const CommandResult convert =
      Cli({"convert", source, out, "--to-template", kNext, "--chunk", "default"});
  ASSERT_EQ(convert.status, 0) << convert.err;
  EXPECT_EQ(convert.out,
            "dropped: Factory (service)\n"
            "converted 14 satellites, 887 transponders, 1146 services\n");
  ExpectSameLineup(List(KESTRAVIN_SAMPLE_TEMPLATE, source), List(kNext, out));
}

TEST_F(Convert, ANameTooLongIsRefusedOrCut) {
  const std::string out = File("narrow.df2");
  const CommandResult refused = Cli({"convert", Demo(), out, "--to-template", NarrowNames()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_NE(refused.err.find("service \"TVA Ostbayern HD\" SID 5902: Service Name has 16 "
                             "characters, the new template holds 13\n"),
            std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("nothing was written to"), std::string::npos);
  EXPECT_EQ(refused.out.find("converted"), std::string::npos);

  const CommandResult cut = Cli({"convert", Demo(), out, "--to-template", NarrowNames(), "--cut"});
  ASSERT_EQ(cut.status, 0) << cut.err;
  EXPECT_NE(cut.out.find("cut: service \"TVA Ostbayern HD\" SID 5902: Service Name cut to "
                         "\"TVA Ostbayern\"\n"),
            std::string::npos)
      << cut.out;
  EXPECT_TRUE(cut.out.ends_with("converted 14 satellites, 887 transponders, 1146 services\n"));
  const nlohmann::json listed = List(NarrowNames(), out);
  EXPECT_EQ(listed["rows"][2]["cells"][1], "TVA Ostbayern");
}

TEST_F(Convert, IntoAnImageReplacesBothDatabasesAndLeavesTheImage) {
  const std::string image = File("next-demo.bin");
  ASSERT_EQ(Cli(kNext, {"sample", image}).status, 0);
  const std::string image_bytes = ReadText(image);
  const std::string source = Edited("fewer", "select tp 1 1\ndelete 1-3\n");
  const std::string out = File("converted.bin");
  const CommandResult convert =
      Cli({"convert", source, out, "--to-template", kNext, "--into", image});
  ASSERT_EQ(convert.status, 0) << convert.err;
  EXPECT_TRUE(convert.out.ends_with("converted 14 satellites, 887 transponders, 1143 services\n"));
  EXPECT_EQ(ReadText(image), image_bytes);
  const nlohmann::json before = List(KESTRAVIN_SAMPLE_TEMPLATE, source);
  ExpectSameLineup(before, List(kNext, out, "default"));
  ExpectSameLineup(before, List(kNext, out, "user"));

  EXPECT_EQ(Cli({"convert", source, File("x.df2"), "--to-template", kNext, "--into", image}).status,
            1);
}

}  // namespace
}  // namespace kestravin
