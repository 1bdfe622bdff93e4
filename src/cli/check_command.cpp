// check FILE: what is wrong in a database, one line a problem; status 1 when anything is.
#include <CLI/CLI.hpp>

#include <iostream>

#include "cli/cli_context.hpp"
#include "cli/commands.hpp"
#include "editing/database_check.hpp"

namespace kestravin::cli {
namespace {

struct CheckOptions {
  std::string file;
  // Only a flash image uses this; anything but "user" reads the default database.
  std::string chunk = "default";
};

void RunCheck(CliContext& ctx, const CheckOptions& options) {
  ChannelDocument doc(ctx.prompter);
  // A failed open has already set the status and said why, so the command just stops.
  if (!OpenForReading(ctx, doc, options.file, options.chunk)) return;
  const std::vector<CheckProblem> problems = CheckDatabase(doc.Database());
  for (const CheckProblem& problem : problems)
    std::cout << problem.text << '\n';
  // The status becomes 1 only when at least one problem was printed.
  if (!problems.empty()) ctx.status = kFailed;
}

}  // namespace

void AddCheckCommand(CLI::App& app, CliContext& ctx) {
  auto* cmd = app.add_subcommand("check", "List what is wrong in a database, one line each");
  // The shared pointer keeps the options alive after this function returns, because the callback
  // runs after parsing has filled them.
  auto options = std::make_shared<CheckOptions>();
  cmd->add_option("FILE", options->file, "Flash image or default-database file")->required();
  cmd->add_option("--chunk", options->chunk, "Database of a flash image")
      ->check(CLI::IsMember({"default", "user"}));
  cmd->callback([&ctx, options] { RunCheck(ctx, *options); });
}

}  // namespace kestravin::cli
