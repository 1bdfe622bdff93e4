// download --port PORT FILE [--default] [--user] [--backup OUT] [--verify]: database chunks of FILE
// into the receiver, burnt into its flash. Without a choice the default database chunk goes, as the
// chunk choice starts.
#include <CLI/CLI.hpp>

#include "cli/cli_context.hpp"
#include "cli/commands.hpp"
#include "cli/link_options.hpp"
#include "cli/transfer_console.hpp"
#include "link/download_job.hpp"

namespace kestravin::cli {
namespace {

struct DownloadOptions {
  LinkOptions link;
  std::string file;
  bool defaultChunk = false;
  bool userChunk = false;
  std::string backup;
  bool verify = false;
};

void RunDownloadCommand(CliContext& ctx, const DownloadOptions& options) {
  LineLog log;
  const auto link = ResolveLink(options.link, ctx, log);
  if (!link) return;
  ChunkChoice chunks{options.defaultChunk, options.userChunk};
  if (!chunks.defaultChunk && !chunks.userChunk) chunks.defaultChunk = true;
  TransferConsole console(ctx.prompter);
  const DownloadRequest request{options.file, chunks, *link, options.backup, options.verify};
  const JobResult result = RunDownload(request, console, console.Callbacks(), console.Cancel());
  ctx.status = console.Conclude(result, ctx);
  WriteTransferLog(options.link, log, ctx);
}

}  // namespace

void AddDownloadCommand(CLI::App& app, CliContext& ctx) {
  auto* cmd =
      app.add_subcommand("download",
                         "Download database chunks of an image into the receiver and burn them "
                         "(PC --> STB)");
  auto options = std::make_shared<DownloadOptions>();
  AddLinkOptions(*cmd, options->link);
  cmd->add_option("FILE", options->file, "The upgrade image (*.bin)")->required();
  cmd->add_flag("--default", options->defaultChunk, "Send the default database chunk");
  cmd->add_flag("--user", options->userChunk, "Send the user database chunk");
  cmd->add_option("--backup", options->backup,
                  "First dump the receiver's whole flash into OUT (its CRC checked); nothing is "
                  "burnt unless that succeeded");
  cmd->add_flag("--verify", options->verify,
                "After the reboot, wait for the receiver, dump its flash and compare each sent "
                "chunk byte for byte; a difference fails and keeps the dump as NAME.verify.bin");
  cmd->callback([&ctx, options] { RunDownloadCommand(ctx, *options); });
}

}  // namespace kestravin::cli
