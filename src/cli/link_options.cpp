#include "cli/link_options.hpp"

#include <CLI/CLI.hpp>

#include "cli/cli_context.hpp"
#include "link/port_list.hpp"

namespace kestravin::cli {

void AddLinkOptions(CLI::App& cmd, LinkOptions& options) {
  cmd.add_option("--port", options.port,
                 "The receiver's serial port: a device path or a number of the port list")
      ->required();
  cmd.add_option(
         "--timeout-scale", options.timeoutScale,
         "Multiply every time-out of the link by X (default 1); the protocol's pauses stay whole")
      ->check(CLI::PositiveNumber);
}

std::optional<LinkSettings> ResolveLink(const LinkOptions& options, CliContext& ctx) {
  const auto device = ResolvePort(options.port, ListPorts());
  if (!device) {
    ctx.Fail("there is no port " + options.port + " in the port list (see: kestravin-cli ports)");
    return std::nullopt;
  }
  LinkSettings settings;
  settings.device = *device;
  settings.timings = LinkTimings::ForTimeoutScale(options.timeoutScale);
  return settings;
}

}  // namespace kestravin::cli
