// sample OUT: the demo flash image built from the bundled channel data.
#include <CLI/CLI.hpp>

#include "cli/cli_context.hpp"
#include "cli/commands.hpp"
#include "cli/demo_lineup.hpp"
#include "template/template_parser.hpp"

namespace kestravin::cli {
namespace {

// KESTRAVIN_SAMPLES_DIR is the bundled samples folder, used when --samples is not given.
struct SampleOptions {
  std::string out;
  std::string samples = KESTRAVIN_SAMPLES_DIR;
};

void RunSample(CliContext& ctx, const SampleOptions& options) {
  // Without --template, receiver.h from the samples folder is used; it has to be set before
  // LoadTemplate reads ctx.template_path.
  if (ctx.template_path.empty()) ctx.template_path = options.samples + "/receiver.h";
  if (!ctx.LoadTemplate()) return;
  std::string reason;
  // The channel data is read from the data folder under the samples folder; on failure, reason
  // says why.
  const auto lineup = ReadDemoLineup(options.samples + "/data", &reason);
  if (!lineup) return ctx.Fail(reason);
  // The image is built with the template loaded above and written to OUT.
  if (!WriteLineupImage(ctx.tmpl, *lineup, options.out, ctx.prompter, &reason)) {
    ctx.Fail(reason);
  }
}

}  // namespace

void AddSampleCommand(CLI::App& app, CliContext& ctx) {
  auto* cmd = app.add_subcommand("sample", "Write the demo flash image");
  auto options = std::make_shared<SampleOptions>();
  cmd->add_option("OUT", options->out, "The image to write (*.bin)")->required();
  cmd->add_option("--samples", options->samples,
                  "Folder with receiver.h and data/*.csv (default: the bundled samples)");
  cmd->callback([&ctx, options] { RunSample(ctx, *options); });
}

}  // namespace kestravin::cli
