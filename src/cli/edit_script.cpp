/*
 * Runs an edit script against a channel database one line at a time. Each line is split into words
 * and dispatched by its first word to a handler, and the first line that returns a non-zero status
 * ends the run with that status. The handlers work through a service list bound to the database,
 * which starts out showing all services and is refilled after selections and structural edits.
 * selectedRow_ holds the zero-based row that find searches from and is reset to -1 whenever rows
 * may shift. Usage errors give status 2 and refusals or failures give 1; both are reported on
 * stderr with the script line number.
 */
#include "cli/edit_script.hpp"

#include <algorithm>
#include <iostream>

#include "cli/copy_from.hpp"
#include "cli/script_forms.hpp"
#include "cli/script_words.hpp"
#include "database/favourite_groups.hpp"
#include "editing/bulk_service_commands.hpp"
#include "editing/multi_row_commands.hpp"
#include "editing/navigator_commands.hpp"
#include "editing/reference_order.hpp"
#include "editing/service_commands.hpp"
#include "editing/transponder_import.hpp"

namespace kestravin::cli {
namespace {

// Statuses returned by every handler and by Run.
constexpr int kOk = 0;
constexpr int kRefused = 1;
constexpr int kBadLine = 2;

}  // namespace

// Before any select, row numbers refer to the list of all services.
EditScript::EditScript(ChannelDatabase& db, std::ostream& out) : db_(db), list_(db), out_(out) {
  list_.BuildColumns(NodeKind::Service);
  list_.ShowAllServices();
}

int EditScript::Run(std::string_view script) {
  while (!script.empty()) {
    // find returns npos when there is no newline, so min clamps end to the size and the last line
    // is read whole.
    const std::size_t end = std::min(script.find('\n'), script.size());
    const std::string_view text = script.substr(0, end);
    // Drops the line and its newline. On a last line with no newline, end equals the size, and min
    // keeps the prefix in range.
    script.remove_prefix(std::min(end + 1, script.size()));
    // Every line is counted, blank ones too, so messages name the script's own line numbers.
    ++line_;
    const auto words = SplitScriptLine(text);
    // An unclosed quote stops the run with status 2.
    if (!words) return Usage("a quote is not closed");
    if (words->empty()) continue;
    // The first line that is not OK ends the script, and its status is returned.
    if (const int status = RunLine(*words); status != kOk) return status;
  }
  return kOk;
}

// Matches whole words first; the sat- and tp- prefixes go to handlers that read the verb after the
// prefix.
int EditScript::RunLine(const Words& words) {
  const std::string& command = words[0];
  if (command == "select") return Select(words);
  if (command == "filter") return Filter(words);
  if (command == "edit") return EditService(words);
  if (command == "insert") return InsertService(words);
  if (command == "delete") return DeleteServices(words);
  if (command == "up" || command == "down" || command == "move" || command == "switch") {
    return MoveService(words);
  }
  if (command == "sort") return SortServices(words);
  if (command == "dedupe") return RemoveDuplicates(words);
  if (command == "find" || command == "find-partial" || command == "next" || command == "find-by") {
    return Find(words);
  }
  if (command == "set") return SetFields(words);
  if (command == "fav") return Favourites(words);
  if (command == "move-to-tp") return MoveToTransponder(words);
  if (command.starts_with("sat-")) return SatelliteCommand(words);
  if (command.starts_with("tp-")) return TransponderCommand(words);
  if (command == "undo" || command == "redo") return UndoRedo(words);
  if (command == "apply-order") return ApplyOrder(words);
  if (command == "import-tp") return ImportTransponders(words);
  if (command == "copy-from") return CopyFrom(words);
  return Usage("unknown command \"" + command + "\"");
}

// Accepts four forms. The satellite is set only for the tp form and is passed on to
// FillServiceList.
int EditScript::Select(const Words& words) {
  ItemId node = kNoItem;
  ItemId satellite = kNoItem;
  if (words.size() == 2 && words[1] == "all") {
    node = db_.Navigator().FindRoot(TreeItemKind::AllServicesRoot);
  } else if (words.size() == 3 && words[1] == "sat") {
    // SatelliteAt prints its own message when S is not found, so the later kNoItem check returns 2
    // without a second message.
    node = SatelliteAt(words, 2);
  } else if (words.size() == 4 && words[1] == "tp") {
    satellite = SatelliteAt(words, 2);
    node = satellite == kNoItem ? kNoItem : TransponderAt(words, 2);
  } else if (words.size() == 3 && words[1] == "fav") {
    // A group that is not a number becomes 0 before the lookup.
    node = FavouriteGroupItem(db_.Navigator(), ScriptNumber(words[2]).value_or(0));
    if (node == kNoItem) return Usage("there is no favourite group " + words[2] + " (1-8)");
  } else {
    return Usage("select all | select sat S | select tp S T | select fav G");
  }
  if (node == kNoItem) return kBadLine;
  db_.Navigator().Select(node);
  list_.FillServiceList(node, satellite);
  // Rows of the new node replace the old ones, so the old selection no longer applies.
  selectedRow_ = -1;
  return kOk;
}

int EditScript::Filter(const Words& words) {
  // Only a two-word line naming one of these matches; anything else gets the usage message.
  static const std::pair<const char*, int> kFilters[] = {{"tv", 1}, {"radio", 0}, {"both", 2}};
  for (const auto& [name, value] : kFilters) {
    if (words.size() == 2 && words[1] == name) {
      list_.SetServiceTypeFilter(value);
      return kOk;
    }
  }
  return Usage("filter tv | radio | both");
}

// Words from keys_from on must be KEY=VALUE. A key error from apply gives status 2. A refusal from
// Accept is shown through the database's messages and gives 1. A failed Write also gives 1.
template <typename Form, typename Apply>
int EditScript::RunForm(Form& form, const Words& words, std::size_t keys_from, Apply apply) {
  std::string bad;
  const auto keys = ScriptKeys(words, keys_from, bad);
  if (!keys) return Usage("\"" + bad + "\" is not KEY=VALUE");
  if (std::string error = apply(form, *keys); !error.empty()) return Usage(error);
  if (const auto refusal = form.Accept()) {
    db_.Messages().ShowMessage(refusal->text);
    return kRefused;
  }
  return form.Write() ? kOk : Failed("nothing was written");
}

int EditScript::EditService(const Words& words) {
  // Returns a zero-based row, or -1 after printing the usage message.
  const int row = RowArgument(words, 1);
  if (row < 0) return kBadLine;
  const auto target = EditTarget(list_, row);
  ServiceForm form(db_, target->owner, target->position, target->mode);
  if (const int status = RunForm(form, words, 2, ApplyServiceKeys); status != kOk) return status;
  ServiceEdited(list_, row, *target);
  // The edited row becomes the selection, so a later find starts from it.
  selectedRow_ = row;
  return kOk;
}

int EditScript::InsertService(const Words& words) {
  int row = -1;
  std::size_t keys_from = 1;
  // A second word without '=' is the row. Otherwise every word from the second on is a key, and
  // row -1 goes to InsertTarget.
  if (words.size() > 1 && words[1].find('=') == std::string::npos) {
    row = RowArgument(words, 1);
    if (row < 0) return kBadLine;
    keys_from = 2;
  }
  const auto target = InsertTarget(db_, list_, row);
  if (!target) return Failed("services are put into a transponder: select tp S T first");
  // The scope lasts until return, so it covers both the form's write and ServiceInserted.
  StepScope step(db_);
  ServiceForm form(db_, target->owner, target->position, target->mode);
  if (const int status = RunForm(form, words, keys_from, ApplyServiceKeys); status != kOk) {
    return status;
  }
  ServiceInserted(db_, list_, *target);
  return kOk;
}

int EditScript::DeleteServices(const Words& words) {
  if (words.size() < 2) return Usage("delete ROWS...");
  std::vector<int> rows;
  for (std::size_t i = 1; i < words.size(); ++i) {
    // Each word may be a ROWS list such as 2,5-6. Rows are gathered in the given order and
    // duplicates are kept.
    const std::vector<int> more = RowsArgument(words, i);
    if (more.empty()) return kBadLine;
    rows.insert(rows.end(), more.begin(), more.end());
  }
  selectedRow_ = -1;
  // If any rows were removed from a favourite group, the command ends there and nothing is deleted
  // from the database.
  if (RemoveFromFavouriteGroup(db_, list_, rows) > 0) return kOk;
  return kestravin::DeleteServices(db_, list_, rows) ? kOk : kRefused;
}

int EditScript::MoveService(const Words& words) {
  const std::string& command = words[0];
  const bool two = command == "move" || command == "switch";
  // move and switch take three words, up and down two. For example, "move 3-4 1".
  if (words.size() != (two ? 3u : 2u)) {
    return Usage(command + (command == "switch" ? " ROW TO" : two ? " ROWS TO" : " ROWS"));
  }
  const std::vector<int> rows =
      command == "switch" ? std::vector<int>{RowArgument(words, 1)} : RowsArgument(words, 1);
  if (rows.empty() || rows[0] < 0) return kBadLine;
  // Counting the messages shown beforehand lets a refusal be detected by the count growing.
  const std::size_t messages = db_.Messages().MessagesShown();
  std::vector<int> selected;
  if (command == "up") selected = MoveRowsUp(db_, list_, rows);
  if (command == "down") selected = MoveRowsDown(db_, list_, rows);
  if (two) {
    const auto to = ScriptNumber(words[2]);
    if (!to) return Usage("\"" + words[2] + "\" is not a row number");
    if (command == "move") {
      // A nullopt result becomes an empty vector, so selectedRow_ stays as it was.
      selected = MoveRowsTo(db_, list_, rows, *to).value_or(std::vector<int>{});
    } else if (const int row = SwitchServices(db_, list_, rows[0], *to); row >= 0) {
      selected = {row};
    }
  }
  if (!selected.empty()) selectedRow_ = selected.front();
  // A refusal of the index dialog ends the script; Up on the first row simply does nothing.
  return db_.Messages().MessagesShown() != messages ? kRefused : kOk;
}

int EditScript::SortServices(const Words& words) {
  // Takes sort COLUMN, or sort COLUMN asc|desc. Any other third word is a usage error.
  const bool direction = words.size() == 3 && (words[2] == "asc" || words[2] == "desc");
  if (words.size() != 2 && !direction) return Usage("sort COLUMN [asc|desc]");
  const SortDirection order = words.size() == 3 && words[2] == "desc" ? SortDirection::Descending
                                                                      : SortDirection::Ascending;
  if (!SortRows(db_, list_, words[1], order)) {
    return Usage("\"" + words[1] + "\" is not a field column of the list");
  }
  selectedRow_ = -1;
  return kOk;
}

int EditScript::RemoveDuplicates(const Words& words) {
  if (words.size() != 1) return Usage("dedupe");
  // Prints how many services were removed.
  out_ << "removed " << RemoveDuplicateServices(db_, list_) << '\n';
  selectedRow_ = -1;
  return kOk;
}

int EditScript::Find(const Words& words) {
  int row = -1;
  if (words[0] == "next") {
    if (words.size() != 1) return Usage("next");
    // Repeats the last search with the text and partial flag the list kept.
    row = list_.FindNextService(list_.FindText(), list_.FindPartial());
  } else if (words[0] == "find-by") {
    // Needs exactly three words; a column name that FindColumnNamed does not know gives the usage
    // message.
    const auto column = words.size() == 3 ? FindColumnNamed(words[1]) : std::nullopt;
    if (!column) return Usage("find-by sid|pid|frq VALUE");
    // Exact match, starting from the current selection.
    row = list_.FindService(words[2], false, selectedRow_, *column);
  } else {
    if (words.size() != 2) return Usage(words[0] + " TEXT");
    row = list_.FindService(words[1], words[0] == "find-partial", selectedRow_);
  }
  // A miss is not an error: the script goes on with status 0.
  if (row < 0) {
    out_ << "not found\n";
    return kOk;
  }
  selectedRow_ = row;
  // Printed one-based: index 4 prints "row 5".
  out_ << "row " << row + 1 << '\n';
  return kOk;
}

// The list keeps the node the script selected; it shows what that node holds afterwards.
int EditScript::UndoRedo(const Words& words) {
  const bool undo = words[0] == "undo";
  if (words.size() > 2) return Usage(words[0] + " [N]");
  // Without N, one step is taken.
  const auto count = words.size() == 2 ? ScriptNumber(words[1]) : std::optional<int>(1);
  // Counts below 1 are usage errors.
  if (!count || *count < 1) return Usage("\"" + words[1] + "\" is not a number of steps");
  UndoHistory& history = db_.History();
  // Undo can go back Position steps, and redo can go Steps minus Position. With 5 steps at
  // position 3, undo allows 3 and redo 2.
  const std::size_t available = undo ? history.Position() : history.Steps() - history.Position();
  // Asking for more than is available changes nothing, shows a message and returns 1.
  if (static_cast<std::size_t>(*count) > available) {
    db_.Messages().ShowMessage(undo ? "Nothing to undo" : "Nothing to redo");
    return kRefused;
  }
  for (int i = 0; i < *count; ++i)
    undo ? history.Undo(db_) : history.Redo(db_);
  // Undo or redo can change any node, so the list is refilled.
  RefreshList();
  return kOk;
}

int EditScript::ApplyOrder(const Words& words) {
  if (words.size() != 2) return Usage("apply-order CSVFILE");
  std::string error;
  // A failure reports error on stderr and returns 1.
  const auto result = ApplyReferenceOrderFile(db_, words[1], error);
  if (!result) return Failed(error);
  out_ << ReferenceOrderSummary(*result) << '\n';
  RefreshList();
  return kOk;
}

int EditScript::ImportTransponders(const Words& words) {
  // The third word must be exactly --dvbs2.
  const bool dvbs2 = words.size() == 3 && words[2] == "--dvbs2";
  if (words.size() != 2 && !dvbs2) return Usage("import-tp XMLFILE [--dvbs2]");
  std::string error;
  const auto result = ImportTranspondersFile(db_, words[1], dvbs2, error);
  if (!result) return Failed(error);
  // Warnings go to stderr, not to out_, and do not stop the script.
  for (const std::string& warning : result->warnings)
    std::cerr << "warning: " << warning << '\n';
  out_ << TransponderImportSummary(*result) << '\n';
  RefreshList();
  return kOk;
}

int EditScript::SatelliteCommand(const Words& words) {
  // Strips the "sat-" prefix: "sat-edit" gives "edit".
  const std::string move = words[0].substr(4);
  NavigatorTree& tree = db_.Navigator();
  if (move == "add") {
    StepScope step(db_);
    // The new satellite form is placed under the satellite root, and its keys start at the second
    // word.
    SatelliteForm form(db_, tree.FindRoot(TreeItemKind::SatelliteRoot), EditMode::Add);
    if (const int status = RunForm(form, words, 1, ApplySatelliteKeys); status != kOk) {
      return status;
    }
    // The item is added to the tree only after the form wrote successfully.
    AddNavigatorItem(db_, tree.FindRoot(TreeItemKind::SatelliteRoot), form.Item());
    RefreshList();
    return kOk;
  }
  // Every other sat- verb takes S as the second word.
  const ItemId satellite = SatelliteAt(words, 1);
  if (satellite == kNoItem) return kBadLine;
  if (move == "edit") {
    SatelliteForm form(db_, satellite, EditMode::Edit);
    // The list is refilled whether or not the form succeeded.
    const int status = RunForm(form, words, 2, ApplySatelliteKeys);
    RefreshList();
    return status;
  }
  // Remaining verbs are delete, up, down and move.
  return NavigatorMove(move, satellite, words, 2);
}

int EditScript::TransponderCommand(const Words& words) {
  // Strips "tp-". Every tp- verb, add included, first needs S as the second word.
  const std::string move = words[0].substr(3);
  const ItemId satellite = SatelliteAt(words, 1);
  if (satellite == kNoItem) return kBadLine;
  if (move == "add") {
    StepScope step(db_);
    TransponderForm form(db_, satellite, EditMode::Add);
    if (const int status = RunForm(form, words, 2, ApplyTransponderKeys); status != kOk) {
      return status;
    }
    AddNavigatorItem(db_, satellite, form.Item());
    RefreshList();
    return kOk;
  }
  // TransponderAt reads S again from the second word and T from the third.
  const ItemId tp = TransponderAt(words, 1);
  if (tp == kNoItem) return kBadLine;
  if (move == "edit") {
    TransponderForm form(db_, tp, EditMode::Edit);
    // Keys start after tp-edit S T.
    const int status = RunForm(form, words, 3, ApplyTransponderKeys);
    RefreshList();
    return status;
  }
  return NavigatorMove(move, tp, words, 3);
}

int EditScript::NavigatorMove(const std::string& move, ItemId item, const Words& words,
                              std::size_t at) {
  // move needs one more word for its target. For example, "tp-move 2 3 1" has at = 3 and so needs
  // 4 words.
  const std::size_t wanted = move == "move" ? at + 1 : at;
  if (words.size() != wanted) return Usage("unknown command \"" + words[0] + "\" or arguments");
  int status = kOk;
  if (move == "delete") {
    status = DeleteNavigatorItem(db_, item) ? kOk : kRefused;
  } else if (move == "up") {
    MoveNavigatorItemUp(db_, item);
  } else if (move == "down") {
    MoveNavigatorItemDown(db_, item);
  } else if (move == "move") {
    const auto to = ScriptNumber(words[at]);
    if (!to) return Usage("\"" + words[at] + "\" is not a position");
    // A move that is not carried out returns 1.
    status = MoveNavigatorItemTo(db_, item, *to) ? kOk : kRefused;
  } else {
    return Usage("unknown command \"" + words[0] + "\"");
  }
  // Refilled even when a delete was refused.
  RefreshList();
  return status;
}

// S is one-based, so it becomes child index S - 1 under the satellite root. A miss prints the
// usage message here and leaves the caller to return 2.
ItemId EditScript::SatelliteAt(const Words& words, std::size_t at) {
  const auto s = at < words.size() ? ScriptNumber(words[at]) : std::nullopt;
  const NavigatorTree& tree = db_.Navigator();
  const ItemId satellite =
      s ? tree.NthChild(tree.FindRoot(TreeItemKind::SatelliteRoot), *s - 1) : kNoItem;
  if (satellite == kNoItem) Usage("there is no satellite " + (s ? std::to_string(*s) : "S"));
  return satellite;
}

// Prints a message only when the satellite exists but T does not, since SatelliteAt already
// reported a missing satellite.
ItemId EditScript::TransponderAt(const Words& words, std::size_t at) {
  const ItemId satellite = SatelliteAt(words, at);
  const auto t = at + 1 < words.size() ? ScriptNumber(words[at + 1]) : std::nullopt;
  const ItemId tp =
      t && satellite != kNoItem ? db_.Navigator().NthChild(satellite, *t - 1) : kNoItem;
  if (satellite != kNoItem && tp == kNoItem) {
    Usage("there is no transponder " + (t ? std::to_string(*t) : "T") + " on that satellite");
  }
  return tp;
}

// Valid rows run from 1 to RowCount. For example, "3" gives index 2.
int EditScript::RowArgument(const Words& words, std::size_t at) {
  const auto row = at < words.size() ? ScriptNumber(words[at]) : std::nullopt;
  if (!row || *row < 1 || *row > list_.RowCount()) {
    Usage("there is no row " + (at < words.size() ? words[at] : std::string("ROW")) + " (" +
          std::to_string(list_.RowCount()) + " rows shown)");
    return -1;
  }
  return *row - 1;
}

std::vector<int> EditScript::RowsArgument(const Words& words, std::size_t at) {
  // The whole argument is rejected if any listed row is out of range.
  const auto rows = ScriptRows(words[at]);
  if (!rows) {
    Usage("\"" + words[at] + "\" is not ROWS (4, 3-7 or 2,5-6,9)");
    return {};
  }
  for (int row : *rows) {
    if (row < 1 || row > list_.RowCount()) {
      Usage("there is no row " + std::to_string(row) + " (" + std::to_string(list_.RowCount()) +
            " rows shown)");
      return {};
    }
  }
  std::vector<int> out;
  for (int row : *rows)
    out.push_back(row - 1);
  return out;
}

// Usage and Failed print the same message form and differ only in the status they return.
int EditScript::Usage(const std::string& what) {
  std::cerr << "script line " << line_ << ": " << what << '\n';
  return kBadLine;
}

int EditScript::Failed(const std::string& what) {
  std::cerr << "script line " << line_ << ": " << what << '\n';
  return kRefused;
}

int EditScript::CopyFrom(const Words& words) {
  // The list is refilled before the status is checked, since the copy may have changed the
  // database. Status 2 is reported as usage; any other non-zero status is reported as a failure.
  const CopyFromOutcome outcome = CopyFromFile(db_, words, out_);
  RefreshList();
  if (outcome.status == kBadLine) return Usage(outcome.reason);
  return outcome.status == kOk ? kOk : Failed(outcome.reason);
}

// Refills the list from its node and clears the selection, since rows may have shifted.
void EditScript::RefreshList() {
  list_.Refill();
  selectedRow_ = -1;
}

}  // namespace kestravin::cli
