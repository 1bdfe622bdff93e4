// export FILE OUT: open FILE, then Save As to OUT.
#include <CLI/CLI.hpp>

#include "cli/cli_context.hpp"
#include "cli/commands.hpp"

namespace kestravin::cli {
namespace {

// chunk picks which database of an image is opened; write picks which databases are written into
// an image.
struct ExportOptions {
  std::string file;
  std::string out;
  std::string chunk = "default";
  std::string write = "default";
};

void RunExport(CliContext& ctx, const ExportOptions& options) {
  ChannelDocument doc(ctx.prompter);
  if (!OpenForReading(ctx, doc, options.file, options.chunk)) return;
  // SaveAs gets its target path and database choice from the prompter, so these answers must be
  // set before the call.
  ctx.prompter.save_answer = options.out;
  ctx.prompter.chunk_answer = WriteChoice(options.write);
  // Any result of SaveAs other than 1 is reported as nothing written.
  if (doc.SaveAs() != 1) ctx.Fail("nothing was written to \"" + options.out + "\"");
}

}  // namespace

void AddExportCommand(CLI::App& app, CliContext& ctx) {
  auto* cmd = app.add_subcommand("export", "Open a file and save it as another");
  // The options live in a shared_ptr, so the callback, which runs during parsing after this
  // function has returned, still owns them.
  auto options = std::make_shared<ExportOptions>();
  cmd->add_option("FILE", options->file, "Flash image or default-database file")->required();
  cmd->add_option("OUT", options->out, "*.ddf or *.df2 (or *.bin for an image)")->required();
  cmd->add_option("--chunk", options->chunk, "Database of a flash image to open")
      ->check(CLI::IsMember({"default", "user"}));
  cmd->add_option("--write", options->write, "Databases written into a *.bin: default,user")
      ->check(CLI::IsMember({"default", "user", "default,user", "user,default"}));
  cmd->callback([&ctx, options] { RunExport(ctx, *options); });
}

}  // namespace kestravin::cli
