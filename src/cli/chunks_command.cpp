// chunks FILE: the chunks that the walk over a flash image visits, and its count.
#include <CLI/CLI.hpp>

#include <cinttypes>
#include <cstdio>

#include "cli/cli_context.hpp"
#include "cli/commands.hpp"
#include "image/chunk_chain.hpp"
#include "support/file_io.hpp"

namespace kestravin::cli {
namespace {

// A name read from a file stays on its line: control bytes print as '?'.
std::string Printable(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return text;
}

}  // namespace

void AddChunksCommand(CLI::App& app, CliContext& ctx) {
  auto* cmd = app.add_subcommand("chunks", "List the chunk chain of a flash image");
  auto file = std::make_shared<std::string>();
  cmd->add_option("FILE", *file, "Flash image or upgrade file")->required();
  cmd->callback([&ctx, file] {
    std::vector<std::uint8_t> bytes;
    const IoResult read = ReadWholeFile(*file, bytes);
    const int count = WalkChunkChain(bytes, [](std::size_t offset, const ChunkHeader& h) {
      std::printf("offset=0x%08" PRIX32 " id=0x%08" PRIX32 " length=0x%08" PRIX32
                  " next=0x%08" PRIX32 " crc=0x%08" PRIX32 " name=%s\n",
                  static_cast<std::uint32_t>(offset), h.id, h.length, h.next, h.crc,
                  Printable(h.name).c_str());
    });
    std::printf("count=%d\n", count);
    if (!read) return ctx.Fail(read.reason);
    if (bytes.empty()) return ctx.Fail("\"" + *file + "\": empty file");
    if (count <= 0) ctx.status = kFailed;
  });
}

}  // namespace kestravin::cli
