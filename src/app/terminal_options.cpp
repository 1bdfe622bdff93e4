/*
 * Scans the command line for a help or version option before any window exists and answers on the
 * given stream.
 */
#include "app/terminal_options.hpp"

#include <string_view>

#include "support/version.hpp"

namespace kestravin {
namespace {

constexpr const char* kHelp =
    "Usage: kestravin [OPTION] [FILE]\n"
    "Edits the channel database of a DVB-S satellite receiver: its satellites, transponders\n"
    "and services. FILE, when given, is opened as File > Open does: a receiver flash image\n"
    "(*.bin) or a default-database file (*.ddf, *.df2).\n"
    "\n"
    "Options:\n"
    "  -h, --help     Show this help and exit\n"
    "  --version      Show the version and exit\n"
    "\n"
    "Qt's own options (-platform, -style, ...) are also accepted.\n"
    "See kestravin(1) and kestravin-cli(1).\n";

}  // namespace

std::optional<int> AnswerOnTerminal(int argc, const char* const* argv, std::FILE* out) {
  // Starting at argv[1], the first -h, --help or --version wins, wherever it stands: 'FILE
  // --version -h' prints only the version.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::fputs(kHelp, out);
      return 0;
    }
    if (arg == "--version") {
      std::fprintf(out, "kestravin %s\n", kProgramVersion);
      return 0;
    }
  }
  return std::nullopt;
}

}  // namespace kestravin
