// The options that upload and download share: the port and the scale of the link's waits.
#pragma once

#include <optional>
#include <string>

#include "link/transfer_job.hpp"

namespace CLI {
class App;
}

namespace kestravin::cli {

struct CliContext;

struct LinkOptions {
  std::string port;
  double timeoutScale = 1.0;
  std::string logPath;  // --log: the transfer log, written when the transfer ends
};

void AddLinkOptions(CLI::App& cmd, LinkOptions& options);

// The settings for a job, or nothing after saying that the port is not in the port list.
// `log` is recorded into when --log is given.
std::optional<LinkSettings> ResolveLink(const LinkOptions& options, CliContext& ctx, LineLog& log);

// Writes the transfer log to --log's file, if one was named; a failure to write it fails
// the command.
void WriteTransferLog(const LinkOptions& options, const LineLog& log, CliContext& ctx);

}  // namespace kestravin::cli
