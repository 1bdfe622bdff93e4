/*
 * Turns the list options into a filled service list. FindNode maps the --node word to a navigator
 * item and its satellite. FillChosenList opens the file, builds the service columns, sets the type
 * filter on the database view, then shows All Services before selecting and filling the chosen
 * node, the same order the editor uses. FindListNode gives other commands the same node lookup.
 */
#include "cli/list_choice.hpp"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "database/favourite_groups.hpp"

namespace kestravin::cli {
namespace {

// "all", "sat:S", "tp:S:T" (1-based navigator positions) or "fav:G": the node and its
// satellite.
bool FindNode(const NavigatorTree& tree, const std::string& which, ItemId& node, ItemId& sat) {
  sat = kNoItem;
  if (which == "all") {
    node = tree.FindRoot(TreeItemKind::AllServicesRoot);
    return node != kNoItem;
  }
  int s = 0, t = 0;
  char extra = 0;
  const ItemId root = tree.FindRoot(TreeItemKind::SatelliteRoot);
  // The trailing %c catches text after the number: "sat:3" converts one field and "sat:3x" two, so
  // only the exact form returns 1.
  if (std::sscanf(which.c_str(), "sat:%d%c", &s, &extra) == 1) {
    // S is 1-based, so "sat:1" is child 0 of the satellite root.
    node = tree.NthChild(root, s - 1);
    return node != kNoItem;
  }
  if (std::sscanf(which.c_str(), "fav:%d%c", &s, &extra) == 1) {
    // A favourite group leaves sat at kNoItem, as "all" does.
    node = FavouriteGroupItem(tree, s);
    return node != kNoItem;
  }
  // "tp:2:5" gives sat = child 1 of the satellite root and node = child 4 of that satellite; sat
  // is also handed to FillServiceList.
  if (std::sscanf(which.c_str(), "tp:%d:%d%c", &s, &t, &extra) == 2) {
    sat = tree.NthChild(root, s - 1);
    node = tree.NthChild(sat, t - 1);
    return node != kNoItem;
  }
  return false;
}

int FilterValue(const std::string& filter) {
  // "tv" becomes 1 and "radio" 0; any other word, "both" included, becomes 2.
  return filter == "tv" ? 1 : filter == "radio" ? 0 : 2;
}

}  // namespace

bool FindListNode(const NavigatorTree& tree, const std::string& which, ItemId& node, ItemId& sat) {
  return FindNode(tree, which, node, sat);
}

void AddListOptions(CLI::App& cmd, ListOptions& options) {
  cmd.add_option("FILE", options.file, "Flash image or default-database file")->required();
  cmd.add_option("--chunk", options.chunk, "Database of a flash image")
      ->check(CLI::IsMember({"default", "user"}));
  cmd.add_option("--node", options.node,
                 "all, sat:S, tp:S:T (1-based) or fav:G (favourite group 1-8)");
  cmd.add_option("--filter", options.filter, "Service type")
      ->check(CLI::IsMember({"tv", "radio", "both"}));
}

bool FillChosenList(CliContext& ctx, ChannelDocument& doc, ServiceList& list,
                    const ListOptions& options) {
  if (!OpenForReading(ctx, doc, options.file, options.chunk)) return false;
  ChannelDatabase& db = doc.Database();
  NavigatorTree& tree = db.Navigator();
  ItemId node = kNoItem;
  ItemId sat = kNoItem;
  if (!FindNode(tree, options.node, node, sat)) {
    ctx.Fail("no node " + options.node);
    return false;
  }
  list.BuildColumns(NodeKind::Service);
  db.view.serviceTypeFilter = FilterValue(options.filter);
  // What the editor shows: the file opens on "All Services", then the node is chosen.
  list.ShowAllServices();
  tree.Select(node);
  list.FillServiceList(node, sat);
  return true;
}

}  // namespace kestravin::cli
