// What `list` and `csv` share: the file, database, node and filter options, and the service
// list they choose.
#pragma once

#include <string>

#include "cli/cli_context.hpp"
#include "listing/service_list.hpp"

namespace CLI {
class App;
}

namespace kestravin::cli {

struct ListOptions {
  std::string file;
  std::string chunk = "default";
  std::string node = "all";
  std::string filter = "both";
};

void AddListOptions(CLI::App& cmd, ListOptions& options);

// "all", "sat:S" or "tp:S:T" (1-based navigator positions): the node and its satellite.
bool FindListNode(const NavigatorTree& tree, const std::string& which, ItemId& node, ItemId& sat);

// Opens the file read-only and fills the list for the chosen node and filter; false after
// saying why.
bool FillChosenList(CliContext& ctx, ChannelDocument& doc, ServiceList& list,
                    const ListOptions& options);

}  // namespace kestravin::cli
