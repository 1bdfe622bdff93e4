// list FILE: the navigator and the service list of a node, as one JSON document.
#include <CLI/CLI.hpp>

#include <nlohmann/json.hpp>

#include <iostream>

#include "cli/cli_context.hpp"
#include "cli/commands.hpp"
#include "cli/list_choice.hpp"
#include "listing/service_list.hpp"

namespace kestravin::cli {
namespace {

// tpId is written only for transponder items; serviceCount counts the item's services through
// ValidServiceCount.
nlohmann::json ItemJson(const NavigatorTree& tree, ItemId item) {
  const TreeItemData& data = *tree.Data(item);
  nlohmann::json json = {
      {"label", data.label}, {"slot", data.slot}, {"satelliteId", data.satelliteId}};
  if (data.kind == TreeItemKind::TransponderItem) json["tpId"] = data.tpId;
  json["serviceCount"] = ValidServiceCount(data.services);
  return json;
}

// An array of satellites, each with its transponders under "children"; it is empty when the tree
// has no satellite root.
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

void RunList(CliContext& ctx, const ListOptions& options) {
  ChannelDocument doc(ctx.prompter);
  // The list is bound to the document's database, and FillChosenList then opens the file into that
  // same database.
  ServiceList list(doc.Database());
  if (!FillChosenList(ctx, doc, list, options)) return;
  ChannelDatabase& db = doc.Database();
  const NavigatorTree& tree = db.Navigator();

  nlohmann::json columns = nlohmann::json::array();
  for (const ListColumn& c : list.Columns())
    columns.push_back(c.header);
  nlohmann::json rows = nlohmann::json::array();
  for (int r = 0; r < list.RowCount(); ++r) {
    const ServiceRow& row = list.Rows()[static_cast<std::size_t>(r)];
    // slot is the service's slot for row r; order is its place in the service order of the
    // database, or -1 when OrderOf finds none.
    const int slot = list.SlotOf(r);
    rows.push_back({{"position", row.ref.position},
                    {"slot", slot},
                    {"order", db.OrderOf(NodeKind::Service, slot).value_or(-1)},
                    {"cells", list.Cells(r)}});
  }
  const nlohmann::json out = {{"tree", TreeJson(tree)}, {"columns", columns}, {"rows", rows}};
  // dump() without an indent prints the whole document on one line.
  std::cout << out.dump() << '\n';
}

}  // namespace

void AddListCommand(CLI::App& app, CliContext& ctx) {
  auto* cmd = app.add_subcommand("list", "Print the navigator and a node's service list as JSON");
  auto options = std::make_shared<ListOptions>();
  AddListOptions(*cmd, *options);
  cmd->callback([&ctx, options] { RunList(ctx, *options); });
}

}  // namespace kestravin::cli
