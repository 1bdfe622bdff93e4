// ports: the serial ports the link can use, numbered as --port takes them.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "cli/cli_context.hpp"
#include "cli/commands.hpp"
#include "link/port_list.hpp"

namespace kestravin::cli {

void AddPortsCommand(CLI::App& app, CliContext&) {
  auto* cmd = app.add_subcommand("ports", "List the serial ports, one \"N PATH DESCRIPTION\" each");
  cmd->callback([] {
    const auto ports = ListPorts();
    for (std::size_t i = 0; i < ports.size(); ++i) {
      std::printf("%zu %s %s\n", i + 1, ports[i].path.c_str(), ports[i].description.c_str());
    }
  });
}

}  // namespace kestravin::cli
