/*
 * Turns a CLI11 parse error into output and an exit status. When no subcommand was recognised, it
 * names the mistyped command and lists all the commands.
 */
#include "cli/usage_error.hpp"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "cli/cli_context.hpp"

namespace kestravin::cli {
namespace {

// The word the user meant as the command: the first one left over when none was recognised.
std::string UnknownCommand(CLI::App& app) {
  // Once a subcommand has matched, the error concerns its options, not the command word.
  if (!app.get_subcommands().empty()) return {};
  for (const auto& word : app.remaining()) {
    if (!word.starts_with('-')) return word;
  }
  return {};
}

std::string CommandNames(CLI::App& app) {
  std::string names;
  // With a filter, get_subcommands returns every defined subcommand, not only those the command
  // line used.
  for (const auto* command : app.get_subcommands([](CLI::App*) { return true; })) {
    names += (names.empty() ? "" : ", ") + command->get_name();
  }
  return names;
}

}  // namespace

int ReportParseError(CLI::App& app, const CLI::ParseError& error) {
  if (const std::string word = UnknownCommand(app); !word.empty()) {
    std::fprintf(stderr, "%s: \"%s\" is not a command; the commands are %s\n",
                 app.get_name().c_str(), word.c_str(), CommandNames(app).c_str());
    std::fprintf(stderr, "Run with --help for more information.\n");
    return kBadUsage;
  }
  return app.exit(error) == 0 ? kDone : kBadUsage;
}

}  // namespace kestravin::cli
