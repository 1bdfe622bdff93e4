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

#include "demo_suite.hpp"

namespace kestravin {
namespace {

using testing::CommandResult;
using testing::ReadText;

// The path is a compile-time join of the fixtures directory macro with a literal, so
// KESTRAVIN_FIXTURES_DIR must expand to a string literal; this header is the later layout that
// every convert test targets.
const std::string kNext = KESTRAVIN_FIXTURES_DIR "/receiver_next.h";

// The args vector is taken by value, so putting "--template tmpl" at the front leaves the caller's
// list untouched; the options then precede the subcommand, as in {"--template", t, "list", ...}.
CommandResult Cli(const std::string& tmpl, std::vector<std::string> args) {
  args.insert(args.begin(), {"--template", tmpl});
  return testing::RunCommand(KESTRAVIN_CLI, args, {});
}

// Calls without an explicit template are handed to testing::SampleCli, moving the argument list
// rather than copying it.
CommandResult Cli(std::vector<std::string> args) {
  return testing::SampleCli(std::move(args));
}

// Each char is passed through unsigned char because std::tolower on a negative char is undefined;
// "Service Name" becomes "service name".
std::string Lower(std::string text) {
  std::ranges::transform(text, text.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Uses EXPECT rather than ASSERT because gtest's fatal assertions only compile in void functions;
// parse is told not to throw, so bad output yields a discarded json instead of an exception.
nlohmann::json List(const std::string& tmpl, const std::string& file,
                    const std::string& chunk = "default") {
  const CommandResult list = Cli(tmpl, {"list", "--chunk", chunk, file});
  EXPECT_EQ(list.status, 0) << list.err;
  return nlohmann::json::parse(list.out, nullptr, false);
}

// The same satellites and TPs in the same order, the same services in the same order with the
// same text in every column both templates have.
void ExpectSameLineup(const nlohmann::json& before, const nlohmann::json& after) {
  // Satellites and their TPs are compared by position, so a reordered tree fails even when the
  // same labels are present.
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
  // Columns are paired by case-insensitive header text; a header such as "Service Name" at index 1
  // in both listings gives the pair (1, 1), and columns present in only one template are never
  // compared.
  std::vector<std::pair<std::size_t, std::size_t>> shared;
  for (std::size_t a = 0; a < before["columns"].size(); ++a) {
    for (std::size_t b = 0; b < after["columns"].size(); ++b) {
      if (Lower(before["columns"][a]) == Lower(after["columns"][b])) shared.emplace_back(a, b);
    }
  }
  // Requiring at least 11 pairs keeps a template whose headers all differ from passing with
  // nothing compared.
  EXPECT_GE(shared.size(), 11u);
  ASSERT_EQ(before["rows"].size(), after["rows"].size());
  for (std::size_t r = 0; r < before["rows"].size(); ++r) {
    const auto& old_row = before["rows"][r];
    const auto& new_row = after["rows"][r];
    EXPECT_EQ(old_row["order"], new_row["order"]);
    for (const auto& [a, b] : shared) {
      // ASSERT stops at the first differing cell, and the message gives a 1-based row number and
      // the old column header.
      ASSERT_EQ(old_row["cells"][a], new_row["cells"][b])
          << "row " << r + 1 << ", " << before["columns"][a];
    }
  }
}

class Convert : public testing::DemoSuite {
 protected:
  // The later layout with shorter service names: 13 characters.
  static std::string NarrowNames() {
    // Every "service_name[20]" is replaced, searching again from the start each time; this ends
    // because the replacement never contains the searched text. The CLI reports this 14-long field
    // as holding 13 characters.
    std::string header = ReadText(kNext);
    const std::string from = "service_name[20]";
    for (auto at = header.find(from); at != std::string::npos; at = header.find(from))
      header.replace(at, from.size(), "service_name[14]");
    // Each call writes narrow.h afresh, so the three calls in the test all read the same header.
    return WriteText("narrow.h", header);
  }
};

TEST_F(Convert, ReopenedWithTheNewTemplateShowsTheSameLineup) {
  // The order of the source is kept, not the file's sequence.
  const std::string source = Edited("moved", "select all\nmove 7 1\nmove 20 3\n");
  const std::string out = File("next.df2");
  const CommandResult convert =
      Cli({"convert", source, out, "--to-template", kNext, "--chunk", "default"});
  ASSERT_EQ(convert.status, 0) << convert.err;
  // The exact output shows the Factory column is reported as dropped, with no other message
  // between it and the totals.
  EXPECT_EQ(convert.out,
            "dropped: Factory (service)\n"
            "converted 14 satellites, 887 transponders, 1146 services\n");
  // The source is listed with the old template and the result with the new one, so the lineup
  // check also covers moved services keeping the edited order.
  ExpectSameLineup(List(KESTRAVIN_SAMPLE_TEMPLATE, source), List(kNext, out));
}

TEST_F(Convert, ANameTooLongIsRefusedOrCut) {
  const std::string out = File("narrow.df2");
  const CommandResult refused = Cli({"convert", Demo(), out, "--to-template", NarrowNames()});
  // Without --cut, one over-long name makes the whole convert fail with status 1 and leave no
  // output file.
  EXPECT_EQ(refused.status, 1);
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_NE(refused.err.find("service \"TVA Ostbayern HD\" SID 5902: Service Name has 16 "
                             "characters, the new template holds 13\n"),
            std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("nothing was written to"), std::string::npos);
  EXPECT_EQ(refused.out.find("converted"), std::string::npos);

  // With --cut the 16-character "TVA Ostbayern HD" is trimmed to its first 13 characters, "TVA
  // Ostbayern", and the totals stay those of the full convert.
  const CommandResult cut = Cli({"convert", Demo(), out, "--to-template", NarrowNames(), "--cut"});
  ASSERT_EQ(cut.status, 0) << cut.err;
  EXPECT_NE(cut.out.find("cut: service \"TVA Ostbayern HD\" SID 5902: Service Name cut to "
                         "\"TVA Ostbayern\"\n"),
            std::string::npos)
      << cut.out;
  EXPECT_TRUE(cut.out.ends_with("converted 14 satellites, 887 transponders, 1146 services\n"));
  const nlohmann::json listed = List(NarrowNames(), out);
  // Row index 2 is the third service; cell 1 holds the service name.
  EXPECT_EQ(listed["rows"][2]["cells"][1], "TVA Ostbayern");
}

TEST_F(Convert, IntoAnImageReplacesBothDatabasesAndLeavesTheImage) {
  const std::string image = File("next-demo.bin");
  // The image is made from the later template, and its bytes are kept so the test can prove
  // convert never writes into it.
  ASSERT_EQ(Cli(kNext, {"sample", image}).status, 0);
  const std::string image_bytes = ReadText(image);
  const std::string source = Edited("fewer", "select tp 1 1\ndelete 1-3\n");
  const std::string out = File("converted.bin");
  const CommandResult convert =
      Cli({"convert", source, out, "--to-template", kNext, "--into", image});
  ASSERT_EQ(convert.status, 0) << convert.err;
  // Deleting three services from TP 1 of satellite 1 leaves 1146 - 3 = 1143.
  EXPECT_TRUE(convert.out.ends_with("converted 14 satellites, 887 transponders, 1143 services\n"));
  EXPECT_EQ(ReadText(image), image_bytes);
  const nlohmann::json before = List(KESTRAVIN_SAMPLE_TEMPLATE, source);
  // Both the default and the user chunk of the output must match the source lineup.
  ExpectSameLineup(before, List(kNext, out, "default"));
  ExpectSameLineup(before, List(kNext, out, "user"));

  // Writing to a .df2 path or onto the image itself with --into is refused with status 1, and the
  // image bytes must still be unchanged afterwards.
  for (const std::string& wrong : {File("x.df2"), image}) {
    EXPECT_EQ(Cli({"convert", source, wrong, "--to-template", kNext, "--into", image}).status, 1);
  }
  EXPECT_EQ(ReadText(image), image_bytes);
}

TEST_F(Convert, CopyFromAnotherFileAddsWhatIsMissingAsOneStep) {
  // The second file, laid out by the later template: the demo with a service added on a TP
  // that is here, one on a TP that is not, and one on a satellite that is not.
  const nlohmann::json demo = List(KESTRAVIN_SAMPLE_TEMPLATE, Demo());
  // One past satellite 1's TP count is the index the following tp-add gives the new TP, so Neu2
  // lands on it.
  const std::string new_tp = std::to_string(demo["tree"][0]["children"].size() + 1);
  const std::string edited = Edited("source",
                                    "select tp 1 1\ninsert name=Neu1 sid=4711 vpid=301\n"
                                    "tp-add 1 frq=12345 pol=h sym=27500\n"
                                    "select tp 1 " +
                                        new_tp +
                                        "\ninsert name=Neu2 sid=4712\n"
                                        "sat-add name=Amos longitude=4.0 ew=west\n"
                                        "tp-add 15 frq=11000 pol=v sym=30000\n"
                                        "select tp 15 1\ninsert name=Neu3 sid=4713\n");
  const std::string source = File("source.df2");
  ASSERT_EQ(Cli({"convert", edited, source, "--to-template", kNext}).status, 0);

  const std::string target = File("target.bin");
  // The target starts as a byte copy of the demo so edits never touch the shared demo file.
  std::ofstream(target, std::ios::binary) << ReadText(Demo());
  const std::string copy = "copy-from \"" + source + "\" --template-of-file " + kNext + " all\n";
  const CommandResult copied =
      Cli({"edit", "--chunk", "default", target, WriteText("copy.script", copy + copy)});
  ASSERT_EQ(copied.status, 0) << copied.err;
  EXPECT_EQ(copied.out,
            "copied 3, already here 1146; added 1 satellites, 2 transponders\n"
            "copied 0, already here 1149; added 0 satellites, 0 transponders\n");
  const nlohmann::json listed = List(KESTRAVIN_SAMPLE_TEMPLATE, target);
  // 1146 original rows plus the three new services; copies are appended, so they sit at 1146 to
  // 1148 in Neu1 to Neu3 order.
  ASSERT_EQ(listed["rows"].size(), 1149u);
  for (int k = 0; k < 3; ++k) {
    const auto& cells = listed["rows"][1146 + k]["cells"];
    EXPECT_EQ(cells[1], "Neu" + std::to_string(k + 1));
    // Cell 3 is the SID: 4711, 4712, 4713.
    EXPECT_EQ(cells[3], std::to_string(4711 + k));
  }
  EXPECT_EQ(listed["rows"][1146]["cells"][4], "301");
  // Neu2's TP column names the new 12345 H 27500 TP under satellite 1's label.
  EXPECT_EQ(listed["rows"][1147]["cells"][11], "TP_12345_H_27500 (Astra 1KR/1L/1M)");
  // Amos, added in the source, becomes the fifteenth satellite (index 14) holding one service.
  EXPECT_EQ(listed["tree"][14]["label"], "Amos");
  EXPECT_EQ(listed["tree"][14]["children"][0]["serviceCount"], 1);

  // A few rows of one TP, and the step taken back.
  const std::string again = File("again.bin");
  std::ofstream(again, std::ios::binary) << ReadText(Demo());
  const CommandResult undone =
      Cli({"edit", "--chunk", "default", again,
           WriteText("undo.script", "copy-from " + edited + " tp:15:1 1\nundo\n")});
  ASSERT_EQ(undone.status, 0) << undone.err;
  EXPECT_EQ(undone.out, "copied 1, already here 0; added 1 satellites, 1 transponders\n");
  // After undo the listing must equal the untouched demo, so the copy and the satellite and TP it
  // added count as one step.
  EXPECT_EQ(List(KESTRAVIN_SAMPLE_TEMPLATE, again), demo);

  const CommandResult missing =
      Cli({"edit", "--chunk", "default", again,
           WriteText("bad.script", "copy-from " + edited + " tp:15:1 2\n")});
  // tp:15:1 holds only one service, so asking for row 2 fails with status 2.
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("there is no row 2"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace kestravin
