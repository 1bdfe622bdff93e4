// save FILE: open FILE as the editor does, run an edit script if one is given, then Save.
// edit FILE SCRIPT is the same with the script required.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

#include "cli/cli_context.hpp"
#include "cli/commands.hpp"
#include "cli/edit_script.hpp"

namespace kestravin::cli {
namespace {

struct SaveOptions {
  std::string file;
  std::string chunk = "default";
  std::string write = "default";
  std::string script;  // "-" reads it from stdin
};

int RunScript(ChannelDatabase& db, const std::string& path) {
  EditScript script(db, std::cout);
  if (path == "-") return script.Run(std::cin);
  std::ifstream in(path);
  if (!in) {
    std::cerr << "cannot read the script \"" << path << "\"\n";
    return kFailed;
  }
  return script.Run(in);
}

void RunSave(CliContext& ctx, const SaveOptions& options) {
  if (!ctx.LoadTemplate()) return;
  ChannelDocument doc(ctx.prompter);
  doc.Database().Template() = ctx.tmpl;
  ctx.prompter.chunk_answer = ChunkFromOption(options.chunk);
  const std::size_t shown = ctx.prompter.MessagesShown();
  // A default-database file is written once, at the end, and only when the script succeeded.
  const OpenedAs opened = doc.OpenWithoutRewrite(options.file);
  if (opened == OpenedAs::Nothing) {
    // The open flow's own message says it when it has one.
    return ctx.Fail(ctx.prompter.MessagesShown() > shown ? ""
                                                         : "cannot open \"" + options.file + "\"");
  }
  PrintImageWarnings(doc);
  if (!options.script.empty()) {
    // A script that stops half-way leaves the file as it was.
    ctx.status = RunScript(doc.Database(), options.script);
    if (ctx.status != kDone) return;
  }
  ctx.prompter.chunk_answer = WriteChoice(options.write);
  // An image is written whatever changed; a default-database file is rewritten in the form
  // its first word asked for, as the editor does when it opens one.
  if (opened == OpenedAs::DefaultDbFile) doc.Database().view.modified = true;
  const int saved = doc.Save();
  if (saved != 1) {
    ctx.Fail("nothing was written to \"" + options.file + "\"");
  }
}

CLI::App* AddOpenAndWriteOptions(CLI::App* cmd, SaveOptions& options) {
  cmd->add_option("FILE", options.file, "Flash image or default-database file")->required();
  cmd->add_option("--chunk", options.chunk, "Database of a flash image to open")
      ->check(CLI::IsMember({"default", "user"}));
  cmd->add_option("--write", options.write, "Databases written into an image: default,user")
      ->check(CLI::IsMember({"default", "user", "default,user", "user,default"}));
  return cmd;
}

}  // namespace

void AddSaveCommand(CLI::App& app, CliContext& ctx) {
  auto options = std::make_shared<SaveOptions>();
  auto* save = AddOpenAndWriteOptions(
      app.add_subcommand("save", "Open a file, run an edit script if given, and save it back"),
      *options);
  save->add_option("--script", options->script, "Edit script to run before saving ('-': stdin)");
  save->callback([&ctx, options] { RunSave(ctx, *options); });

  auto edit_options = std::make_shared<SaveOptions>();
  auto* edit = AddOpenAndWriteOptions(
      app.add_subcommand("edit", "Open a file, run an edit script and save it"), *edit_options);
  edit->add_option("SCRIPT", edit_options->script, "Edit script ('-': stdin)")->required();
  edit->footer(kScriptLanguage);
  save->footer(kScriptLanguage);
  edit->callback([&ctx, edit_options] { RunSave(ctx, *edit_options); });
}

}  // namespace kestravin::cli
