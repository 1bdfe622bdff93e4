/*
 * Turns the KEY=VALUE words of an edit script into values on the service, satellite and
 * transponder forms, filling their controls as a user would. Each Apply*Keys function lists its
 * keys, each with a setter: text boxes are copied as given, choices are found by their row text
 * (with a few short aliases), LNB frequencies by their number, and favourite groups become a bit
 * mask. Apply rejects an unknown key before any setter runs, then runs the setters in the listed
 * order and stops at the first error, returning its message. Setters that ran before the failing
 * one keep what they set, and an empty string means every key was taken.
 */
#include "cli/script_forms.hpp"

#include <algorithm>
#include <functional>

#include "cli/script_words.hpp"

namespace kestravin::cli {
namespace {

// A choice by its row text ("tv", "east", "3/8"), or by a word of its own.
std::string Choose(ComboTable table, const std::string& key, const std::string& value, int& row,
                   std::initializer_list<std::pair<const char*, const char*>> aliases = {}) {
  // The v12 value "12" becomes "12 V" before the lookup; a value that matches no alias is looked
  // up as typed.
  std::string text = value;
  for (const auto& [word, row_text] : aliases) {
    if (value == word) text = row_text;
  }
  const int found = RowOfText(table, text);
  // The message quotes the value as typed, and on failure row stays as it was.
  if (found < 0) return "unknown " + key + " \"" + value + "\"";
  row = found;
  return {};
}

// Favourite groups "1,8" (or "none") as the mask of the eight buttons.
std::string Favorites(const std::string& value, std::uint8_t& mask) {
  mask = 0;
  // "none" or an empty value clears all eight groups.
  if (value == "none" || value.empty()) return {};
  std::size_t start = 0;
  // With "1,8", the piece "1" sets bit 0 and start becomes 2; no comma is found after that, so the
  // piece "8" sets bit 7 and start becomes 4, which ends the loop with a mask of 129.
  while (start <= value.size()) {
    // find returns npos when no comma is left, and min turns that into the end of the string.
    const std::size_t comma = std::min(value.find(',', start), value.size());
    const auto group = ScriptNumber(std::string_view(value).substr(start, comma - start));
    if (!group || *group < 1 || *group > 8) return "unknown fav \"" + value + "\"";
    mask = static_cast<std::uint8_t>(mask | (1u << (*group - 1)));
    start = comma + 1;
  }
  return {};
}

using Setter = std::function<std::string(const std::string&)>;

// Applies the keys in the order of `setters`, so that a choice that refills other controls
// comes before them, whatever the order of the words.
std::string Apply(const ScriptKeyValues& keys,
                  const std::vector<std::pair<const char*, Setter>>& setters) {
  for (const auto& entry : keys) {
    const std::string& key = entry.first;
    // Every key is checked first, so an unknown key is reported before any control has changed.
    const bool known = std::ranges::any_of(setters, [&](const auto& s) { return key == s.first; });
    if (!known) return "unknown key \"" + key + "\"";
  }
  for (const auto& [key, set] : setters) {
    const auto it = keys.find(key);
    // A key that is not among the words leaves its control as it was.
    if (it == keys.end()) continue;
    if (std::string error = set(it->second); !error.empty()) return error;
  }
  return {};
}

// The setter writes into box, which is a field of the form's values, so it is only valid while
// that form lives.
Setter Text(std::string& box) {
  return [&box](const std::string& value) {
    box = value;
    return std::string();
  };
}

}  // namespace

std::string ApplyServiceKeys(ServiceForm& form, const ScriptKeyValues& keys) {
  ServiceValues& v = form.values;
  // type is listed first, so ChooseType runs before the fields it may refill are set from the
  // other keys.
  return Apply(keys,
               {{"type",
                 [&](const std::string& value) {
                   int row = 0;
                   std::string error = Choose(kChannelTypes, "type", value, row);
                   // ChooseType is called only when the type was found.
                   if (error.empty()) form.ChooseType(row);
                   return error;
                 }},
                {"name", Text(v.name)},
                {"sid",
                 [&](const std::string& value) {
                   v.serviceId = value;
                   // The form is told that the Service ID box was edited, as it would be when a
                   // user types in it.
                   form.ServiceIdEdited();
                   return std::string();
                 }},
                {"vpid", Text(v.videoPid)},
                {"apid1", Text(v.audio1)},
                {"apid2", Text(v.audio2)},
                {"apid3", Text(v.audio3)},
                {"pcr", Text(v.pcrPid)},
                {"fav", [&](const std::string& value) { return Favorites(value, v.favorites); }},
                {"scramble", [&](const std::string& value) {
                   return Choose(kScrambleChoices, "scramble", value, v.scrambleRow);
                 }}});
}

std::string ApplySatelliteKeys(SatelliteForm& form, const ScriptKeyValues& keys) {
  SatelliteValues& v = form.values;
  // Builds the setter for low or high: the value must parse as a number that RowOfValue finds in
  // kLnbFrequencies, otherwise it is reported as unknown under that key's name.
  const auto frequency = [](const char* key, int& row) {
    return [key, &row](const std::string& value) {
      const auto mhz = ScriptNumber(value);
      const int found = mhz ? RowOfValue(kLnbFrequencies, *mhz) : -1;
      if (found < 0) return "unknown " + std::string(key) + " \"" + value + "\"";
      row = found;
      return std::string();
    };
  };
  return Apply(
      keys,
      {{"lnb",
        [&](const std::string& value) {
          int row = 0;
          std::string error = Choose(kLnbTypes, "lnb", value, row);
          // ChooseLnbType runs only for a known LNB type, and it comes before the other satellite
          // keys.
          if (error.empty()) form.ChooseLnbType(row);
          return error;
        }},
       {"name", Text(v.name)},
       {"low", frequency("low", v.lowRow)},
       {"high", frequency("high", v.highRow)},
       {"position", Text(v.position)},
       {"longitude", Text(v.longitude)},
       {"ew",
        [&](const std::string& value) { return Choose(kEastWest, "ew", value, v.eastWestRow); }},
       {"diseqc",
        [&](const std::string& value) {
          // The DiSEqC rows come from DiseqcChoices() rather than from a constant table.
          return Choose(DiseqcChoices(), "diseqc", value, v.diseqcRow);
        }},
       {"k22", [&](const std::string& value) { return Choose(kTone22k, "k22", value, v.k22Row); }},
       {"v12",
        [&](const std::string& value) {
          return Choose(kVolt12, "v12", value, v.v12Row, {{"0", "0 V"}, {"12", "12 V"}});
        }},
       {"toneburst", [&](const std::string& value) {
          return Choose(kToneburst, "toneburst", value, v.toneburstRow);
        }}});
}

std::string ApplyTransponderKeys(TransponderForm& form, const ScriptKeyValues& keys) {
  TransponderValues& v = form.values;
  return Apply(keys, {{"frq", Text(v.frequency)},
                      {"pol",
                       [&](const std::string& value) {
                         // "h" and "v" stand for the row texts "Horizontal" and "Vertical"; the
                         // full texts also work.
                         return Choose(kPolarizations, "pol", value, v.polarizationRow,
                                       {{"h", "Horizontal"}, {"v", "Vertical"}});
                       }},
                      {"sym", Text(v.symbolRate)}});
}

}  // namespace kestravin::cli
