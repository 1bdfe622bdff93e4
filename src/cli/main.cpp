// kestravin-cli: the editor's core from the command line.
#include <CLI/CLI.hpp>

#include <iostream>

#include "cli/cli_context.hpp"
#include "cli/commands.hpp"
#include "cli/usage_error.hpp"
#include "support/memory_guard.hpp"
#include "support/version.hpp"

namespace {

// Builds the CLI11 app with its global options stored in ctx and registers each subcommand.
// Parsing runs the chosen subcommand's callback, which records its outcome in ctx.status, and that
// status becomes the exit status.
int Run(int argc, char** argv) {
  using namespace kestravin::cli;
  CLI::App app{"Kestravin: the channel database of a DVB-S receiver, from the command line",
               "kestravin-cli"};
  CliContext ctx;
  app.add_option("--template", ctx.template_path,
                 "Template header (*.h) or compiled template; default: the editor's own");
  auto* yes = app.add_flag("--yes", ctx.yes, "Answer Yes to every question");
  // excludes(yes) makes giving both --yes and --no a parse error.
  app.add_flag("--no", ctx.no, "Answer No to every question (the default)")->excludes(yes);
  app.set_version_flag("--version", std::string("kestravin-cli ") + kestravin::kProgramVersion,
                       "Show the version and exit");
  // Exactly one subcommand is required, so a bare invocation ends in a parse error.
  app.require_subcommand(1);
  app.fallthrough();  // global options may also follow the command

  AddCrcCommand(app, ctx);
  AddChunksCommand(app, ctx);
  AddTemplateCommand(app, ctx);
  AddListCommand(app, ctx);
  AddCsvCommand(app, ctx);
  AddSummaryCommand(app, ctx);
  AddCheckCommand(app, ctx);
  AddDiffCommand(app, ctx);
  AddExportCommand(app, ctx);
  AddConvertCommand(app, ctx);
  AddSaveCommand(app, ctx);
  AddSampleCommand(app, ctx);
  AddPortsCommand(app, ctx);
  AddUploadCommand(app, ctx);
  AddDownloadCommand(app, ctx);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also raises --help and --version as ParseError, so those requests end here as well.
    return ReportParseError(app, e);
  }
  return ctx.status;
}

}  // namespace

int main(int argc, char** argv) {
  // Run is wrapped in a lambda for RunGuardingMemory, which reports on std::cerr.
  return kestravin::RunGuardingMemory([argc, argv] { return Run(argc, argv); }, std::cerr);
}
