// crc FILE: the CRC-32/MPEG-2 of a whole file.
#include <CLI/CLI.hpp>

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "cli/cli_context.hpp"
#include "cli/commands.hpp"
#include "support/crc32.hpp"
#include "support/file_io.hpp"

namespace kestravin::cli {

// Registers the crc subcommand. The path is held in a shared_ptr so that the callback, which runs
// after parsing, sees the parsed value.
void AddCrcCommand(CLI::App& app, CliContext& ctx) {
  auto* cmd = app.add_subcommand("crc", "Print the CRC-32/MPEG-2 of a file");
  auto file = std::make_shared<std::string>();
  cmd->add_option("FILE", *file, "The file")->required();
  cmd->callback([&ctx, file] {
    std::vector<std::uint8_t> bytes;
    // A failed read passes its reason to ctx.Fail and prints nothing.
    if (IoResult read = ReadWholeFile(*file, bytes); !read) return ctx.Fail(read.reason);
    // Printed as 0x followed by eight zero-padded uppercase hex digits.
    std::printf("0x%08" PRIX32 "\n", Crc32Mpeg2(bytes));
  });
}

}  // namespace kestravin::cli
