// download --port PORT FILE [--default] [--user] [--backup OUT] [--verify]: database chunks of FILE
// into the receiver, burnt into its flash. Without a choice the default database chunk goes, as the
// chunk choice starts.
#include <CLI/CLI.hpp>

#include <iostream>

#include "cli/cli_context.hpp"
#include "cli/commands.hpp"
#include "cli/link_options.hpp"
#include "cli/transfer_console.hpp"
#include "document/burn_preview.hpp"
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
  bool showChanges = false;
};

// After the backup: what the burn will change in each chosen database, said and not asked.
bool PrintChanges(const CliContext& ctx, const DownloadOptions& options, ChunkChoice chunks,
                  const std::string& backup) {
  for (const DatabasePreview& preview : PreviewBurn(backup, options.file, chunks, ctx.tmpl)) {
    if (options.showChanges && preview.compared) {
      for (const std::string& line : DiffLines(preview.diff))
        std::cout << line << '\n';
    }
    std::cout << PreviewSummary(preview) << std::endl;
  }
  return true;
}

void RunDownloadCommand(CliContext& ctx, const DownloadOptions& options) {
  LineLog log;
  const auto link = ResolveLink(options.link, ctx, log);
  if (!link) return;
  ChunkChoice chunks{options.defaultChunk, options.userChunk};
  if (!chunks.defaultChunk && !chunks.userChunk) chunks.defaultChunk = true;
  TransferConsole console(ctx.prompter);
  DownloadRequest request{options.file, chunks, *link, options.backup, options.verify};
  // The template is loaded before the line is opened, so that what it says comes first; without
  // one the burn goes ahead uncompared, as it was asked for.
  if (!options.backup.empty() && ctx.LoadTemplate()) {
    request.beforeBurn = [&ctx, &options, chunks](const std::string& backup) {
      return PrintChanges(ctx, options, chunks, backup);
    };
  }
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
  cmd->add_flag("--show-changes", options->showChanges,
                "With --backup: print every difference the burn makes, as diff does, before the "
                "summary of each database");
  cmd->callback([&ctx, options] { RunDownloadCommand(ctx, *options); });
}

}  // namespace kestravin::cli
