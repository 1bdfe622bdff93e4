// list FILE: the navigator and the service list of a node, as one JSON document.
#include <CLI/CLI.hpp>

#include <nlohmann/json.hpp>

#include <iostream>

#include "cli/cli_context.hpp"
#include "cli/commands.hpp"
#include "listing/service_list.hpp"

namespace kestravin::cli {
namespace {

struct ListOptions {
  std::string file;
  std::string chunk = "default";
  std::string node = "all";
  std::string filter = "both";
};

nlohmann::json ItemJson(const NavigatorTree& tree, ItemId item) {
  const TreeItemData& data = *tree.Data(item);
  nlohmann::json json = {
      {"label", data.label}, {"slot", data.slot}, {"satelliteId", data.satelliteId}};
  if (data.kind == TreeItemKind::TransponderItem) json["tpId"] = data.tpId;
  json["serviceCount"] = ValidServiceCount(data.services);
  return json;
}

nlohmann::json TreeJson(const NavigatorTree& tree) {
  nlohmann::json satellites = nlohmann::json::array();
  const ItemId root = tree.FindRoot(TreeItemKind::SatelliteRoot);
  if (root == kNoItem) return satellites;
  for (ItemId sat : tree.Children(root)) {
    nlohmann::json json = ItemJson(tree, sat);
    json["children"] = nlohmann::json::array();
    for (ItemId tp : tree.Children(sat))
      json["children"].push_back(ItemJson(tree, tp));
    satellites.push_back(std::move(json));
  }
  return satellites;
}

// "all", "sat:S" or "tp:S:T" (1-based navigator positions): the node and its satellite.
bool FindNode(const NavigatorTree& tree, const std::string& which, ItemId& node, ItemId& sat) {
  sat = kNoItem;
  if (which == "all") {
    node = tree.FindRoot(TreeItemKind::AllServicesRoot);
    return node != kNoItem;
  }
  int s = 0, t = 0;
  char extra = 0;
  const ItemId root = tree.FindRoot(TreeItemKind::SatelliteRoot);
  if (std::sscanf(which.c_str(), "sat:%d%c", &s, &extra) == 1) {
    node = tree.NthChild(root, s - 1);
    return node != kNoItem;
  }
  if (std::sscanf(which.c_str(), "tp:%d:%d%c", &s, &t, &extra) == 2) {
    sat = tree.NthChild(root, s - 1);
    node = tree.NthChild(sat, t - 1);
    return node != kNoItem;
  }
  return false;
}

int FilterValue(const std::string& filter) {
  return filter == "tv" ? 1 : filter == "radio" ? 0 : 2;
}

void RunList(CliContext& ctx, const ListOptions& options) {
  ChannelDocument doc(ctx.prompter);
  if (!OpenForReading(ctx, doc, options.file, options.chunk)) return;
  ChannelDatabase& db = doc.Database();
  NavigatorTree& tree = db.Navigator();
  ItemId node = kNoItem;
  ItemId sat = kNoItem;
  if (!FindNode(tree, options.node, node, sat)) return ctx.Fail("no node " + options.node);

  ServiceList list(db);
  list.BuildColumns(NodeKind::Service);
  db.view.serviceTypeFilter = FilterValue(options.filter);
  // What the editor shows: the file opens on "All Services", then the node is chosen.
  list.ShowAllServices();
  tree.Select(node);
  list.FillServiceList(node, sat);

  nlohmann::json columns = nlohmann::json::array();
  for (const ListColumn& c : list.Columns())
    columns.push_back(c.header);
  nlohmann::json rows = nlohmann::json::array();
  for (int r = 0; r < list.RowCount(); ++r) {
    const ServiceRow& row = list.Rows()[static_cast<std::size_t>(r)];
    const int slot = list.SlotOf(r);
    rows.push_back({{"position", row.ref.position},
                    {"slot", slot},
                    {"order", db.OrderOf(NodeKind::Service, slot).value_or(-1)},
                    {"cells", list.Cells(r)}});
  }
  const nlohmann::json out = {{"tree", TreeJson(tree)}, {"columns", columns}, {"rows", rows}};
  std::cout << out.dump() << '\n';
}

}  // namespace

void AddListCommand(CLI::App& app, CliContext& ctx) {
  auto* cmd = app.add_subcommand("list", "Print the navigator and a node's service list as JSON");
  auto options = std::make_shared<ListOptions>();
  cmd->add_option("FILE", options->file, "Flash image or default-database file")->required();
  cmd->add_option("--chunk", options->chunk, "Database of a flash image")
      ->check(CLI::IsMember({"default", "user"}));
  cmd->add_option("--node", options->node, "all, sat:S or tp:S:T (1-based)");
  cmd->add_option("--filter", options->filter, "Service type")
      ->check(CLI::IsMember({"tv", "radio", "both"}));
  cmd->callback([&ctx, options] { RunList(ctx, *options); });
}

}  // namespace kestravin::cli
