/*
 * Runs a script's copy-from line. It reads the words, opens a second file with the current
 * template or the one given by --template-of-file, and picks rows of one navigator node's list
 * there. The services in those rows are then copied into db. Status 2 marks a malformed line or
 * row choice, status 1 a file or template that would not load. A default outcome means success,
 * after the summary has been written to out.
 */
#include "cli/copy_from.hpp"

#include <algorithm>

#include "cli/list_choice.hpp"
#include "cli/script_words.hpp"
#include "document/second_file.hpp"
#include "editing/service_copy.hpp"
#include "listing/service_list.hpp"

namespace kestravin::cli {
namespace {

struct CopyFromLine {
  std::string file;
  std::string chunk = "default";
  std::string header;
  std::string node;
  std::string rows;
};

std::optional<CopyFromLine> ReadLine(const std::vector<std::string>& words) {
  CopyFromLine line;
  std::vector<std::string> plain;
  // Word 0 is the command itself. The options may stand anywhere among the two or three plain
  // words, so [cmd, a.bin, --chunk, user, NODE, 3-5] gives file a.bin, node NODE and rows 3-5.
  for (std::size_t k = 1; k < words.size(); ++k) {
    const bool valued = words[k] == "--chunk" || words[k] == "--template-of-file";
    // A valued option as the last word has no value, so the line is refused instead of reading
    // past the end.
    if (valued && k + 1 == words.size()) return std::nullopt;
    if (words[k] == "--chunk") {
      line.chunk = words[++k];
      if (line.chunk != "default" && line.chunk != "user") return std::nullopt;
    } else if (words[k] == "--template-of-file") {
      line.header = words[++k];
    } else {
      plain.push_back(words[k]);
    }
  }
  // FILE and NODE are required and ROWS is optional; fewer or more plain words refuse the line.
  if (plain.size() < 2 || plain.size() > 3) return std::nullopt;
  line.file = plain[0];
  line.node = plain[1];
  if (plain.size() == 3) line.rows = plain[2];
  return line;
}

// The slots of the chosen rows of the second file's list, in its order.
CopyFromOutcome ChosenSlots(ChannelDatabase& source, const CopyFromLine& line,
                            std::vector<int>& slots) {
  ItemId node = kNoItem;
  ItemId sat = kNoItem;
  if (!FindListNode(source.Navigator(), line.node, node, sat)) {
    return {2, "\"" + line.file + "\" has no node " + line.node};
  }
  ServiceList list(source);
  list.BuildColumns(NodeKind::Service);
  list.ShowAllServices();
  source.Navigator().Select(node);
  list.FillServiceList(node, sat);
  std::vector<int> rows;
  // Without ROWS, every row of the node's list is taken, from 1 to RowCount.
  if (line.rows.empty()) {
    for (int row = 1; row <= list.RowCount(); ++row)
      rows.push_back(row);
  } else {
    const auto chosen = ScriptRows(line.rows);
    if (!chosen) return {2, "\"" + line.rows + "\" is not ROWS (4, 3-7 or 2,5-6,9)"};
    rows = *chosen;
    // Sorted and deduplicated, so the slots follow list order and each row is copied once: rows 5,
    // 2, 3, 3 become 2, 3, 5.
    std::ranges::sort(rows);
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  }
  for (const int row : rows) {
    // Rows are 1-based as the user sees them. Any row out of range refuses the whole choice before
    // anything is copied.
    if (row < 1 || row > list.RowCount()) {
      return {2, "there is no row " + std::to_string(row) + " (" + std::to_string(list.RowCount()) +
                     " rows in " + line.node + " of \"" + line.file + "\")"};
    }
    slots.push_back(list.SlotOf(row - 1));
  }
  return {};
}

}  // namespace

CopyFromOutcome CopyFromFile(ChannelDatabase& db, const std::vector<std::string>& words,
                             std::ostream& out) {
  const auto line = ReadLine(words);
  if (!line) return {2, kCopyFromUsage};
  // A copy of db's template, so --template-of-file replaces it for the second file only.
  RecordTemplate tmpl = db.Template();
  std::string reason;
  if (!line->header.empty() && !LoadTemplateFile(line->header, tmpl, db.Messages(), reason)) {
    return {1, reason};
  }
  ChannelDocument second(db.Messages());
  if (!OpenSecondFile(second, line->file, line->chunk == "user", tmpl, reason)) {
    // After the open flow's own message, the script's line still says which file it was.
    return {1, reason.empty() ? "cannot open \"" + line->file + "\"" : reason};
  }
  std::vector<int> slots;
  if (CopyFromOutcome chosen = ChosenSlots(second.Database(), *line, slots); chosen.status != 0) {
    return chosen;
  }
  out << ServiceCopySummary(CopyServices(db, second.Database(), slots)) << '\n';
  return {};
}

}  // namespace kestravin::cli
