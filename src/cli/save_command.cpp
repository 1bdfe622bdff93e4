// save FILE: open FILE as the editor does, then Save.
#include <CLI/CLI.hpp>

#include "cli/cli_context.hpp"
#include "cli/commands.hpp"

namespace kestravin::cli {
namespace {

struct SaveOptions {
  std::string file;
  std::string chunk = "default";
  std::string write = "default";
};

void RunSave(CliContext& ctx, const SaveOptions& options) {
  if (!ctx.LoadTemplate()) return;
  ChannelDocument doc(ctx.prompter);
  doc.Database().Template() = ctx.tmpl;
  ctx.prompter.chunk_answer = ChunkFromOption(options.chunk);
  const OpenedAs opened = doc.Open(options.file);
  if (opened == OpenedAs::Nothing) return ctx.Fail("cannot open \"" + options.file + "\"");
  ctx.prompter.chunk_answer = WriteChoice(options.write);
  // An image is written whatever changed; a default-database file was rewritten as it opened.
  const int saved = doc.Save();
  if (saved < 0 || (opened == OpenedAs::Image && saved == 0)) {
    ctx.Fail("nothing was written to \"" + options.file + "\"");
  }
}

}  // namespace

void AddSaveCommand(CLI::App& app, CliContext& ctx) {
  auto* cmd = app.add_subcommand("save", "Open a file and save it back");
  auto options = std::make_shared<SaveOptions>();
  cmd->add_option("FILE", options->file, "Flash image or default-database file")->required();
  cmd->add_option("--chunk", options->chunk, "Database of a flash image to open")
      ->check(CLI::IsMember({"default", "user"}));
  cmd->add_option("--write", options->write, "Databases written into an image: default,user")
      ->check(CLI::IsMember({"default", "user", "default,user", "user,default"}));
  cmd->callback([&ctx, options] { RunSave(ctx, *options); });
}

}  // namespace kestravin::cli
