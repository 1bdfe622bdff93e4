/*
 * Resolves a "Look in" choice from a label or a short word, and tests services against a typed
 * number. NumberMatch parses the number once. For Frequency, it also reads every transponder's
 * frequency from the navigator tree into a map keyed by satellite and TP id. Matches then looks
 * that map up with the ids stored on the service record. The other columns read the service's own
 * fields on every call.
 */
#include "listing/find_column.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>

namespace kestravin {
namespace {

constexpr std::int32_t kFrequencyTolerance = 2;  // MHz, as TPs pair up everywhere

std::string Lower(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::optional<std::int64_t> Number(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Surrounding whitespace is dropped, but the rest must parse completely: " 42 " gives 42, while
  // "42x", "x" and "" give nothing.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  return value;
}

std::int64_t TpKey(std::int64_t satellite_id, std::int64_t tp_id) {
  // The TP id is masked to its low 32 bits, so a negative id stays out of the satellite half:
  // satellite 3 and TP 7 give (3 << 32) | 7.
  return (satellite_id << 32) | (tp_id & 0xFFFFFFFF);
}

}  // namespace

std::optional<FindColumn> FindColumnNamed(std::string_view name) {
  static const std::pair<const char*, FindColumn> kWords[] = {{"name", FindColumn::ServiceName},
                                                              {"sid", FindColumn::ServiceId},
                                                              {"pid", FindColumn::Pid},
                                                              {"frq", FindColumn::Frequency}};
  const std::string lowered = Lower(name);
  // Labels are tried first, and a label's index is its FindColumn value, so "FREQUENCY" gives
  // Frequency; the short words are tried only after that.
  for (std::size_t k = 0; k < std::size(kFindColumnLabels); ++k) {
    if (lowered == Lower(kFindColumnLabels[k])) return static_cast<FindColumn>(k);
  }
  for (const auto& [word, column] : kWords) {
    if (lowered == word) return column;
  }
  return std::nullopt;
}

NumberMatch::NumberMatch(ChannelDatabase& db, FindColumn column, std::string_view text)
    : db_(db), column_(column), wanted_(Number(text)) {
  // Only a Frequency search with a valid number needs the map; in every other case it stays empty.
  if (column != FindColumn::Frequency || !wanted_) return;
  const NavigatorTree& tree = db.Navigator();
  for (ItemId item : tree.PreOrder()) {
    const TreeItemData* data = tree.Data(item);
    if (data->kind != TreeItemKind::TransponderItem) continue;
    if (auto frq = db.ReadNumberByName(NodeKind::Transponder, data->slot, "frq")) {
      // emplace keeps the first frequency seen for a key, in pre-order.
      frequencies_.emplace(TpKey(data->satelliteId, data->tpId), *frq);
    }
  }
}

bool NumberMatch::Matches(int slot) const {
  if (!wanted_) return false;
  const auto read = [&](const char* name) {
    return db_.ReadNumberByName(NodeKind::Service, slot, name);
  };
  switch (column_) {
    case FindColumn::ServiceId:
      // wanted_ holds a value at this point, so an unreadable field never compares equal.
      return read("Service ID") == wanted_;
    case FindColumn::Pid: {
      static const char* const kPids[] = {"Video Pid", "Audio Pid1", "Audio Pid2", "Audio Pid3",
                                          "PCR Pid"};
      // A match on any one of the five PID fields is enough.
      return std::ranges::any_of(kPids, [&](const char* name) { return read(name) == wanted_; });
    }
    case FindColumn::Frequency: {
      const auto sat =
          db_.ReadNumber(NodeKind::Service, slot, db_.CachedIndex(CachedField::ServiceSatelliteId));
      const auto tp =
          db_.ReadNumber(NodeKind::Service, slot, db_.CachedIndex(CachedField::ServiceTpId));
      if (!sat || !tp) return false;
      const auto it = frequencies_.find(TpKey(*sat, *tp));
      // The tolerance applies both ways: 11778 matches frequencies from 11776 to 11780. A service
      // whose TP is not in the map never matches.
      return it != frequencies_.end() && std::llabs(it->second - *wanted_) <= kFrequencyTolerance;
    }
    case FindColumn::ServiceName:
      // Names never match through this class.
      break;
  }
  return false;
}

}  // namespace kestravin
