// The script lines that change many services at once: set, fav and move-to-tp.
#include <iostream>

#include "cli/edit_script.hpp"
#include "cli/script_forms.hpp"
#include "cli/script_words.hpp"
#include "editing/bulk_service_commands.hpp"
#include "editing/service_commands.hpp"

namespace kestravin::cli {
namespace {

// The statuses Run reports: 0 when the line ran, 1 after a refusal or a failed command, 2 for a
// line that is not a command of the language.
constexpr int kOk = 0;
constexpr int kRefused = 1;
constexpr int kBadLine = 2;

// "+G" or "-G" with G a group 1-8, as the bit of that group.
std::optional<std::pair<bool, std::uint8_t>> GroupWord(const std::string& word) {
  // Anything shorter than two characters or not starting with a sign is not a group word; "+"
  // alone is rejected here.
  if (word.size() < 2 || (word[0] != '+' && word[0] != '-')) return std::nullopt;
  const auto group = ScriptNumber(std::string_view(word).substr(1));
  if (!group || *group < 1 || *group > 8) return std::nullopt;
  // "+3" gives (true, 4) and "-8" gives (false, 128): group G is bit G-1 of the mask.
  return std::pair(word[0] == '+', static_cast<std::uint8_t>(1u << (*group - 1)));
}

}  // namespace

int EditScript::SetFields(const Words& words) {
  if (words.size() < 3) return Usage("set ROWS KEY=VALUE...");
  const std::vector<int> rows = RowsArgument(words, 1);
  if (rows.empty()) return kBadLine;
  std::string bad;
  const auto keys = ScriptKeys(words, 2, bad);
  if (!keys) return Usage("\"" + bad + "\" is not KEY=VALUE");
  // Keys and their words are checked once, on a form of the first row.
  const auto first = EditTarget(list_, rows.front());
  // The probe only validates; its values are never used, and SetServiceFields builds its own form
  // for each row.
  ServiceForm probe(db_, first->owner, first->position, first->mode);
  if (std::string error = ApplyServiceKeys(probe, *keys); !error.empty()) return Usage(error);
  // The lambda drops the error string that ApplyServiceKeys returns, because the probe above
  // already checked the same keys.
  const auto refusal = SetServiceFields(
      db_, list_, rows, [&keys](ServiceForm& form) { ApplyServiceKeys(form, *keys); });
  if (refusal) {
    db_.Messages().ShowMessage(refusal->message.text);
    // refusal->row is 0-based, so it is shown plus one, as the script counts rows.
    return Failed("row " + std::to_string(refusal->row + 1) + " refused it; nothing was set");
  }
  return kOk;
}

int EditScript::Favourites(const Words& words) {
  constexpr const char* kForm = "fav ROWS +G... -G... (G a favourite group 1-8)";
  if (words.size() < 3) return Usage(kForm);
  const std::vector<int> rows = RowsArgument(words, 1);
  if (rows.empty()) return kBadLine;
  std::uint8_t add = 0;
  std::uint8_t remove = 0;
  for (std::size_t i = 2; i < words.size(); ++i) {
    const auto group = GroupWord(words[i]);
    if (!group) return Usage("\"" + words[i] + "\" is not +G or -G: " + kForm);
    (group->first ? add : remove) |= group->second;
  }
  // A group such as "+2 -2" is refused before any service changes.
  if ((add & remove) != 0) return Usage("a group is both added and taken away");
  if (!ChangeFavouriteGroups(db_, list_, rows, add, remove)) {
    return Failed("the services of this template have no favourite groups");
  }
  return kOk;
}

int EditScript::MoveToTransponder(const Words& words) {
  if (words.size() != 4) return Usage("move-to-tp ROWS S T");
  const std::vector<int> rows = RowsArgument(words, 1);
  if (rows.empty()) return kBadLine;
  const ItemId tp = TransponderAt(words, 2);
  if (tp == kNoItem) return kBadLine;
  MoveServicesToTransponder(db_, list_, rows, tp);
  // The selected row is cleared, so no later line acts on a row that was chosen before the move.
  selectedRow_ = -1;
  return kOk;
}

}  // namespace kestravin::cli
