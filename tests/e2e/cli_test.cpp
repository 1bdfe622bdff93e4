#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(Cli, BadUsageExitsWithTwo) {
  EXPECT_EQ(Cli({}).status, 2);
  EXPECT_EQ(Cli({"nonsense"}).status, 2);
  EXPECT_EQ(Cli({"crc"}).status, 2);
  EXPECT_EQ(Cli({"--yes", "--no", "crc", "x"}).status, 2);
  EXPECT_EQ(Cli({"--help"}).status, 0);
}

}  // namespace
}  // namespace kestravin
