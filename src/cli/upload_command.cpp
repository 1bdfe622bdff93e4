// upload --port PORT OUT: the receiver's whole flash into OUT.
#include <CLI/CLI.hpp>

#include "cli/cli_context.hpp"
#include "cli/commands.hpp"
#include "cli/link_options.hpp"
#include "cli/transfer_console.hpp"
#include "link/upload_job.hpp"

namespace kestravin::cli {
namespace {

struct UploadOptions {
  LinkOptions link;
  std::string out;
};

void RunUploadCommand(CliContext& ctx, const UploadOptions& options) {
  LineLog log;
  // When the link cannot be resolved, nothing is transferred and no log is written.
  const auto link = ResolveLink(options.link, ctx, log);
  if (!link) return;
  // The console, and with it the Ctrl-C handling, exists only while the job runs. It is undone
  // when this function returns.
  TransferConsole console(ctx.prompter);
  const UploadRequest request{options.out, *link};
  const JobResult result = RunUpload(request, console, console.Callbacks(), console.Cancel());
  ctx.status = console.Conclude(result, ctx);
  // The log is written after the status is set, whatever the outcome.
  WriteTransferLog(options.link, log, ctx);
}

}  // namespace

void AddUploadCommand(CLI::App& app, CliContext& ctx) {
  auto* cmd = app.add_subcommand("upload", "Upload the receiver's flash into a file (STB --> PC)");
  auto options = std::make_shared<UploadOptions>();
  AddLinkOptions(*cmd, options->link);
  cmd->add_option("OUT", options->out, "The image file to write (*.bin)")->required();
  cmd->callback([&ctx, options] { RunUploadCommand(ctx, *options); });
}

}  // namespace kestravin::cli
