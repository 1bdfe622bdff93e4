// ports [--probe]: the serial ports the link can use, numbered as --port takes them; with
// --probe, each one tried for the receiver.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "cli/cli_context.hpp"
#include "cli/commands.hpp"
#include "cli/transfer_console.hpp"
#include "link/port_list.hpp"
#include "link/port_probe.hpp"

namespace kestravin::cli {
namespace {

void PrintPort(std::size_t index, const PortEntry& port, const std::string& verdict) {
  std::printf("%zu %s %s%s%s\n", index + 1, port.path.c_str(), port.description.c_str(),
              verdict.empty() ? "" : ": ", verdict.c_str());
  std::fflush(stdout);
}

// Every port in turn, each line as soon as its port was tried; status 0 when one answered.
void Probe(CliContext& ctx, const std::vector<PortEntry>& ports) {
  TransferConsole console(ctx.prompter);  // Ctrl-C ends the probe between two waits
  bool found = false;
  for (std::size_t i = 0; i < ports.size() && !console.Cancel().IsCancelled(); ++i) {
    const ProbeResult result = ProbePort(ports[i].path, console.Cancel());
    found = found || result.answered;
    PrintPort(i, ports[i], ProbeWords(result));
  }
  if (console.Cancel().IsCancelled()) {
    ctx.Fail("cancelled");
    ctx.status = kInterrupted;
  } else if (!found) {
    ctx.Fail("no receiver answered on any port");
  }
}

}  // namespace

void AddPortsCommand(CLI::App& app, CliContext& ctx) {
  auto* cmd = app.add_subcommand("ports", "List the serial ports, one \"N PATH DESCRIPTION\" each");
  auto probe = std::make_shared<bool>(false);
  cmd->add_flag("--probe", *probe,
                "Try the port test of a transfer on each port, one after the other, and add "
                "\"receiver\" or why not (no answer, permission denied, busy, ...); status 0 when "
                "one answered");
  cmd->callback([&ctx, probe] {
    const auto ports = ListPorts();
    if (*probe) return Probe(ctx, ports);
    for (std::size_t i = 0; i < ports.size(); ++i)
      PrintPort(i, ports[i], "");
  });
}

}  // namespace kestravin::cli
