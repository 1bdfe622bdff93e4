// What Find looks in: the name as the list shows it, or a number of the service (its Service
// ID, any of its PIDs) or of its transponder (the frequency, within 2 MHz).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "database/channel_database.hpp"

namespace kestravin {

enum class FindColumn { ServiceName, ServiceId, Pid, Frequency };

// The "Look in" choices, in the order of FindColumn.
inline constexpr const char* kFindColumnLabels[] = {"Service Name", "Service ID",
                                                    "Video/Audio/PCR Pid", "Frequency"};

// A choice by its label or by a short word (name, sid, pid, frq), without regard to case.
std::optional<FindColumn> FindColumnNamed(std::string_view name);

// Compares services with a number typed into Find.
class NumberMatch {
 public:
  // Matches nothing when `text` is no number.
  NumberMatch(ChannelDatabase& db, FindColumn column, std::string_view text);
  bool Matches(int slot) const;

 private:
  ChannelDatabase& db_;
  FindColumn column_;
  std::optional<std::int64_t> wanted_;
  // A TP's frequency by satellite id (high half) and TP id.
  std::unordered_map<std::int64_t, std::int32_t> frequencies_;
};

}  // namespace kestravin
