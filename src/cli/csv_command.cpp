// csv FILE: the service list of a node as CSV, with the cells `list` prints.
#include <CLI/CLI.hpp>

#include <iostream>

#include "cli/cli_context.hpp"
#include "cli/commands.hpp"
#include "cli/list_choice.hpp"
#include "listing/list_csv.hpp"

namespace kestravin::cli {

void AddCsvCommand(CLI::App& app, CliContext& ctx) {
  auto* cmd = app.add_subcommand("csv", "Print a node's service list as CSV");
  auto options = std::make_shared<ListOptions>();
  AddListOptions(*cmd, *options);
  cmd->callback([&ctx, options] {
    ChannelDocument doc(ctx.prompter);
    ServiceList list(doc.Database());
    if (FillChosenList(ctx, doc, list, *options)) std::cout << ServiceListCsv(list);
  });
}

}  // namespace kestravin::cli
