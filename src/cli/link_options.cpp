/*
 * Registers the link options on a command, turns them into the LinkSettings of a transfer job, and
 * writes the recorded transfer log afterwards. ResolveLink comes before the transfer: it maps
 * --port through the port list, checks that the log file can be written, and points the settings
 * at the caller's LineLog only when --log is given. WriteTransferLog then writes that log's text
 * to the file in one atomic write.
 */
#include "cli/link_options.hpp"

#include <CLI/CLI.hpp>

#include "cli/cli_context.hpp"
#include "link/port_list.hpp"
#include "support/file_io.hpp"

namespace kestravin::cli {

void AddLinkOptions(CLI::App& cmd, LinkOptions& options) {
  cmd.add_option("--port", options.port,
                 "The receiver's serial port: a device path or a number of the port list")
      ->required();
  cmd.add_option(
         "--timeout-scale", options.timeoutScale,
         "Multiply every time-out of the link by X (default 1); the protocol's pauses stay whole")
      ->check(CLI::PositiveNumber);
  cmd.add_option("--log", options.logPath,
                 "Write every byte sent to and read from the receiver to FILE, a line per burst: "
                 "seconds since the start, > (to the receiver) or <, the bytes in hex");
}

std::optional<LinkSettings> ResolveLink(const LinkOptions& options, CliContext& ctx, LineLog& log) {
  // --port may be a device path or a number of the port list; ResolvePort decides which, using the
  // ports listed right now.
  const auto device = ResolvePort(options.port, ListPorts());
  if (!device) {
    ctx.Fail("there is no port " + options.port + " in the port list (see: kestravin-cli ports)");
    return std::nullopt;
  }
  // The log is checked, as OUT and --backup are, before the receiver hears a byte: a log that
  // cannot be written must not fail a download after its burn.
  if (!options.logPath.empty()) {
    if (const auto writable = CheckWritable(options.logPath); !writable) {
      ctx.Fail("cannot write the transfer log: " + writable.reason);
      return std::nullopt;
    }
  }
  LinkSettings settings;
  settings.device = *device;
  // --timeout-scale 2 doubles every time-out; CLI::PositiveNumber has already rejected zero and
  // negative values.
  settings.timings = LinkTimings::ForTimeoutScale(options.timeoutScale);
  // The settings keep a pointer to the caller's LineLog, so that log must outlive the job.
  if (!options.logPath.empty()) settings.log = &log;
  return settings;
}

void WriteTransferLog(const LinkOptions& options, const LineLog& log, CliContext& ctx) {
  if (options.logPath.empty()) return;
  const std::string& text = log.Text();
  // The log text is viewed as bytes for the byte span that WriteFileAtomically takes.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  if (const auto written = WriteFileAtomically(options.logPath, {bytes, text.size()}); !written) {
    ctx.Fail("cannot write the transfer log: " + written.reason);
  }
}

}  // namespace kestravin::cli
