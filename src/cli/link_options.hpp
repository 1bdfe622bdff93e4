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
};

void AddLinkOptions(CLI::App& cmd, LinkOptions& options);

// The settings for a job, or nothing after saying that the port is not in the port list.
std::optional<LinkSettings> ResolveLink(const LinkOptions& options, CliContext& ctx);

}  // namespace kestravin::cli
