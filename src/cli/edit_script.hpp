// Edit scripts: one editor command a line, run through the same forms and commands as the
// dialogs and menus of the editor. Messages go out through the database's prompter; a
// refusal ends the script.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "listing/service_list.hpp"

namespace kestravin::cli {

// The language as `edit --help` shows it.
inline constexpr const char* kScriptLanguage =
    R"(Edit script lines (rows and positions 1-based, # starts a comment):
  select all | select sat S | select tp S T | select fav G    filter tv | radio | both
  edit ROW KEY=VALUE...      insert [ROW] KEY=VALUE...      delete ROWS...
  up ROWS | down ROWS | move ROWS TO | switch ROW TO  find TEXT | find-partial TEXT | next
  ROWS is a row (4), a range (3-7) or a comma list of both (2,5-6,9); move puts the rows
  as one block starting at row TO of the rows shown afterwards
  set ROWS KEY=VALUE...      the keys of edit on every row, all rows checked first: one
                             refused value and no service changes
  fav ROWS +G... -G...       add the services to favourite groups 1-8, or take them out
                             (fav 3-7 +2 -5); other groups stay as they are
  move-to-tp ROWS S T        the services to transponder T of satellite S, numbers kept
  select fav G               favourite group G (1-8) in channel order; delete there takes
                             the services out of the group only
  find-by COLUMN VALUE       find by "Service ID" (sid), a video, audio or PCR PID (pid) or
                             the frequency of the TP, within 2 MHz (frq); next goes on
  sort COLUMN [asc|desc]     the shown rows by a column of `list` (integers as numbers,
                             text without regard to case, equal values keep their sequence)
  dedupe                     delete services repeating an earlier one (same Service ID on
                             the same TP and satellite); prints "removed N"
  sat-add KEY=VALUE... | sat-edit S KEY=VALUE... | sat-delete S | sat-up S | sat-down S | sat-move S TO
  tp-add S KEY=VALUE... | tp-edit S T KEY=VALUE... | tp-delete S T | tp-up S T | tp-down S T | tp-move S T TO
  apply-order CSVFILE       order the services by a reference list: a CSV whose header row
                            names "Service Name" (and may name "Service ID" and "Transponder");
                            prints "matched M of R; U services not in the list"
  import-tp XMLFILE [--dvbs2]  update and add the transponders of each satellite from the
                            <sat> of a satellites.xml at its orbit (DVB-S2 ones only with
                            --dvbs2); prints "added A, updated U, unchanged N, skipped S"
  copy-from FILE [--chunk default|user] [--template-of-file HEADER] NODE [ROWS]
                            services of another file (NODE all, sat:S or tp:S:T of FILE
                            as `list --node` names them, ROWS its rows), each under the TP
                            here that pairs with its own, that TP and its satellite added
                            when missing; the copies take the numbers after the last service;
                            prints "copied C, already here H; added S satellites, T transponders"
  undo [N] | redo [N]       take back (or do again) the last N editing steps, default 1;
                            with fewer steps to take it says "Nothing to undo" (or redo)
                            and the script stops with status 1, saving nothing)";

class EditScript {
 public:
  // `out` gets what find, next, apply-order and import-tp report.
  EditScript(ChannelDatabase& db, std::ostream& out);

  // 0 when every line ran, 1 after a refusal or a failed command, 2 for a line that is not
  // a command of the language (said on stderr with its line number).
  int Run(std::string_view script);

 private:
  using Words = std::vector<std::string>;

  int RunLine(const Words& words);
  int Select(const Words& words);
  int Filter(const Words& words);
  int EditService(const Words& words);
  int InsertService(const Words& words);
  int DeleteServices(const Words& words);
  int MoveService(const Words& words);
  int SortServices(const Words& words);
  int RemoveDuplicates(const Words& words);
  int Find(const Words& words);
  int SetFields(const Words& words);
  int Favourites(const Words& words);
  int MoveToTransponder(const Words& words);
  int UndoRedo(const Words& words);
  int ApplyOrder(const Words& words);
  int ImportTransponders(const Words& words);
  int CopyFrom(const Words& words);
  int SatelliteCommand(const Words& words);
  int TransponderCommand(const Words& words);
  int NavigatorMove(const std::string& move, ItemId item, const Words& words, std::size_t at);

  // Runs a form: the keys, then OK; on refusal its message is shown.
  template <typename Form, typename Apply>
  int RunForm(Form& form, const Words& words, std::size_t keys_from, Apply apply);
  // The navigator item of the 1-based S (and T), or kNoItem after saying so.
  ItemId SatelliteAt(const Words& words, std::size_t at);
  ItemId TransponderAt(const Words& words, std::size_t at);
  // A 1-based row argument as a 0-based row; -1 after saying what is wrong.
  int RowArgument(const Words& words, std::size_t at);
  // A ROWS argument as 0-based rows; empty after saying what is wrong.
  std::vector<int> RowsArgument(const Words& words, std::size_t at);
  int Usage(const std::string& what);
  int Failed(const std::string& what);
  // After a navigator command: the list refilled, no row selected.
  void RefreshList();

  ChannelDatabase& db_;
  ServiceList list_;
  std::ostream& out_;
  int line_ = 0;
  int selectedRow_ = -1;
};

}  // namespace kestravin::cli
