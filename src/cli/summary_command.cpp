// summary FILE: what a person reads first of a database: its satellites with their counts and
// the first rows of a node's list, as plain aligned text.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_context.hpp"
#include "cli/commands.hpp"
#include "cli/list_choice.hpp"
#include "listing/service_list.hpp"
#include "support/utf.hpp"

namespace kestravin::cli {
namespace {

struct SummaryOptions {
  ListOptions list;
  int rows = 10;
};

// Counts come from the navigator tree: transponders are a satellite's children, and services are
// counted by ValidServiceCount over the item's service list. Without a satellite root the heading
// shows 0 and no satellite lines follow.
void PrintSatellites(const NavigatorTree& tree, const std::string& chunk) {
  const ItemId root = tree.FindRoot(TreeItemKind::SatelliteRoot);
  const auto satellites = root == kNoItem ? std::vector<ItemId>{} : tree.Children(root);
  std::cout << "Satellites (" << chunk << " database): " << satellites.size() << '\n';
  for (ItemId sat : satellites) {
    const TreeItemData& data = *tree.Data(sat);
    std::cout << "  " << data.label << ": " << tree.Children(sat).size() << " TPs, "
              << ValidServiceCount(data.services) << " services\n";
  }
}

// Pads by characters, not bytes, so that names with umlauts line up.
std::string Padded(const std::string& cell, std::size_t width) {
  const std::size_t length = Utf8Length(cell);
  return cell + std::string(width > length ? width - length : 0, ' ');
}

void PrintRows(const ServiceList& list, const std::string& label, int wanted) {
  // The label as the navigator shows it, e.g. "All Services" or "[ 2 ]  TP_12187_V_27500".
  const int shown = std::min(list.RowCount(), std::max(wanted, 0));
  // `shown` clamps the request to 0..RowCount. With 10 rows, --rows 3 prints the header, 3 rows
  // and ", the first 3"; --rows 20 prints all 10 rows without that note.
  std::cout << "\n" << label << ": " << list.RowCount();
  std::cout << (list.RowCount() == 1 ? " service" : " services");
  if (shown < list.RowCount()) std::cout << ", the first " << shown;
  std::cout << '\n';
  std::vector<std::vector<std::string>> table;
  std::vector<std::string> header;
  for (const ListColumn& c : list.Columns())
    header.push_back(c.header);
  table.push_back(header);
  for (int r = 0; r < shown; ++r)
    table.push_back(list.Cells(r));
  // Each column is as wide as its widest cell counted in UTF-8 characters, header included. Cells
  // beyond the header's column count are left out.
  std::vector<std::size_t> widths(header.size(), 0);
  for (const auto& line : table) {
    for (std::size_t c = 0; c < line.size() && c < widths.size(); ++c)
      widths[c] = std::max(widths[c], Utf8Length(line[c]));
  }
  for (const auto& line : table) {
    // Every line starts with two blanks: this one plus the separator before the first cell. The
    // last column's padding is trimmed off afterwards.
    std::string text = " ";
    for (std::size_t c = 0; c < line.size() && c < widths.size(); ++c)
      text += " " + Padded(line[c], widths[c]);
    text.erase(text.find_last_not_of(' ') + 1);
    std::cout << text << '\n';
  }
}

void RunSummary(CliContext& ctx, const SummaryOptions& options) {
  ChannelDocument doc(ctx.prompter);
  ServiceList list(doc.Database());
  // FillChosenList fills the document and the list before the tree is read. When it fails, nothing
  // is printed here.
  if (!FillChosenList(ctx, doc, list, options.list)) return;
  const NavigatorTree& tree = doc.Database().Navigator();
  PrintSatellites(tree, options.list.chunk);
  // The heading is the label of the navigator's selected item.
  PrintRows(list, tree.Data(tree.Selected())->label, options.rows);
}

}  // namespace

void AddSummaryCommand(CLI::App& app, CliContext& ctx) {
  auto* cmd = app.add_subcommand(
      "summary", "Print the satellites with their counts and the first rows of a node's list");
  // The options live in a shared_ptr held by the callback, so they outlive this function. ctx is
  // captured by reference and must outlive the app's parse.
  auto options = std::make_shared<SummaryOptions>();
  AddListOptions(*cmd, options->list);
  cmd->add_option("--rows", options->rows, "How many rows of the list to print (default 10)")
      ->check(CLI::NonNegativeNumber);
  cmd->callback([&ctx, options] { RunSummary(ctx, *options); });
}

}  // namespace kestravin::cli
