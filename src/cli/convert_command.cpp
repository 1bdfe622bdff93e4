// convert IN OUT --to-template HEADER: the whole lineup of IN laid out by another template,
// into a default-database file or into both databases of a flash image of the new layout.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <string>

#include "cli/cli_context.hpp"
#include "cli/commands.hpp"
#include "database/lineup_conversion.hpp"

namespace kestravin::cli {
namespace {

struct ConvertOptions {
  std::string in;
  std::string out;
  std::string to_template;
  std::string chunk = "default";
  std::string into;
  bool cut = false;
};

// The target opened with the new template: the image to put the lineup into, or an empty
// default database. False after saying why.
bool OpenTarget(CliContext& ctx, ChannelDocument& target, const ConvertOptions& options) {
  ctx.template_path = options.to_template;
  if (!ctx.LoadTemplate()) return false;
  target.Database().Template() = ctx.tmpl;
  const std::string ext = LowerExtension(options.out);
  if (!options.into.empty()) {
    if (ext != "bin") {
      ctx.Fail("with --into, OUT is a flash image (*.bin)");
      return false;
    }
    std::error_code error;
    if (std::filesystem::equivalent(options.out, options.into, error)) {
      ctx.Fail("OUT is IMAGE, which stays as it is: name another file");
      return false;
    }
    const std::size_t shown = ctx.prompter.MessagesShown();
    if (target.OpenImageDefaultChunk(options.into)) return true;
    ctx.Fail(ctx.prompter.MessagesShown() > shown ? "" : "cannot open \"" + options.into + "\"");
    return false;
  }
  if (ext != "df2" && ext != "ddf") {
    ctx.Fail("OUT is a default database (*.df2, *.ddf), or a flash image with --into IMAGE");
    return false;
  }
  if (target.StartDefaultDbFile(options.out)) return true;
  ctx.Fail("no room for a default database");
  return false;
}

int Save(CliContext& ctx, ChannelDocument& target, const ConvertOptions& options) {
  if (options.into.empty()) return target.SaveDefaultDbFile();
  ctx.prompter.save_answer = options.out;
  ctx.prompter.chunk_answer = ChunkChoice{true, true};
  return target.SaveAs();
}

void RunConvert(CliContext& ctx, const ConvertOptions& options) {
  ChannelDocument source(ctx.prompter);
  if (!OpenForReading(ctx, source, options.in, options.chunk)) return;
  ChannelDocument target(ctx.prompter);
  if (!OpenTarget(ctx, target, options)) return;
  const ConversionResult result = ConvertLineup(source.Database(), target.Database(), options.cut);
  if (!result.dropped.empty()) std::cout << DroppedLine(result.dropped) << '\n';
  for (const std::string& cut : result.cuts)
    std::cout << "cut: " << cut << '\n';
  for (const std::string& misfit : result.misfits)
    std::cerr << misfit << '\n';
  if (!result.built || Save(ctx, target, options) != 1) {
    ctx.Fail("nothing was written to \"" + options.out + "\"");
    return;
  }
  std::cout << "converted " << result.satellites << " satellites, " << result.transponders
            << " transponders, " << result.services << " services\n";
}

}  // namespace

void AddConvertCommand(CLI::App& app, CliContext& ctx) {
  auto* cmd = app.add_subcommand("convert", "Lay a lineup out by another template");
  auto options = std::make_shared<ConvertOptions>();
  cmd->add_option("IN", options->in, "Flash image or default-database file")->required();
  cmd->add_option("OUT", options->out, "*.df2 or *.ddf; with --into, the *.bin to write")
      ->required();
  cmd->add_option("--to-template", options->to_template, "Template header of the new layout")
      ->required();
  cmd->add_option("--chunk", options->chunk, "Database of a flash image to read")
      ->check(CLI::IsMember({"default", "user"}));
  cmd->add_option("--into", options->into,
                  "Flash image of the new layout whose two databases take the lineup; OUT gets "
                  "the result, IMAGE stays as it is");
  cmd->add_flag("--cut", options->cut, "Cut names too long for the new template to fit");
  cmd->callback([&ctx, options] { RunConvert(ctx, *options); });
}

}  // namespace kestravin::cli
