// convert IN OUT --to-template HEADER: the whole lineup of IN laid out by another template,
// into a default-database file or into both databases of a flash image of the new layout.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "cli/cli_context.hpp"
#include "cli/commands.hpp"
#include "document/template_conversion.hpp"

namespace kestravin::cli {
namespace {

struct ConvertOptions {
  std::string in;
  std::string out;
  std::string to_template;
  std::string chunk = "default";
  // Empty for a default-database OUT. Otherwise it names the flash image whose layout takes the
  // lineup, and that image itself stays unchanged.
  std::string into;
  bool cut = false;
};

// Why the target was refused, in the words of the command's options; empty when the open
// flow's own message said it.
std::string Refusal(const TemplateConversion& conversion, const ConvertOptions& options) {
  // Each TargetProblem except None maps to a message worded in terms of IN, OUT and --into. An
  // empty string lets Fail set the status without printing anything.
  switch (conversion.problem) {
    case TargetProblem::NotAnImage:
      return "with --into, OUT is a flash image (*.bin)";
    case TargetProblem::OutIsImage:
      return "OUT is IMAGE, which stays as it is: name another file";
    case TargetProblem::NotADefaultDb:
      return "OUT is a default database (*.df2, *.ddf), or a flash image with --into IMAGE";
    case TargetProblem::NoRoom:
      return "no room for a default database";
    case TargetProblem::ImageNotOpened:
      // When spoke is set, the open flow has already shown its message, so nothing is added;
      // otherwise the --into path is named.
      return conversion.spoke ? "" : "cannot open \"" + options.into + "\"";
    case TargetProblem::None:
      break;
  }
  return {};
}

void RunConvert(CliContext& ctx, const ConvertOptions& options) {
  ChannelDocument source(ctx.prompter);
  if (!OpenForReading(ctx, source, options.in, options.chunk)) return;
  // The source is opened with the global --template. Only then does the context switch to the new
  // header, so one run loads two templates.
  ctx.template_path = options.to_template;
  if (!ctx.LoadTemplate()) return;
  const TemplateConversion conversion = ConvertToTemplate(
      source.Database(), ctx.tmpl, {options.out, options.into, options.cut}, ctx.prompter);
  if (conversion.problem != TargetProblem::None) {
    ctx.Fail(Refusal(conversion, options));
    return;
  }
  const ConversionResult& result = conversion.result;
  // Dropped and cut names go to stdout with the result; misfits go to stderr.
  if (!result.dropped.empty()) std::cout << DroppedLine(result.dropped) << '\n';
  for (const std::string& cut : result.cuts)
    std::cout << "cut: " << cut << '\n';
  for (const std::string& misfit : result.misfits)
    std::cerr << misfit << '\n';
  // Even with no target problem, a conversion that wrote nothing fails the command.
  if (!conversion.written) {
    ctx.Fail("nothing was written to \"" + options.out + "\"");
    return;
  }
  std::cout << ConvertedLine(result) << '\n';
}

}  // namespace

void AddConvertCommand(CLI::App& app, CliContext& ctx) {
  auto* cmd = app.add_subcommand("convert", "Lay a lineup out by another template");
  // Held by a shared pointer, so the callback still has the parsed options after this function
  // returns.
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
