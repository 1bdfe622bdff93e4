// The edit-script verb copy-from: services of a second file, with their TPs and satellites
// where this database lacks them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "database/channel_database.hpp"

namespace kestravin::cli {

inline constexpr const char* kCopyFromUsage =
    "copy-from FILE [--chunk default|user] [--template-of-file HEADER] NODE [ROWS]";

struct CopyFromOutcome {
  int status = 0;      // 0 done, 1 failed, 2 not a valid line
  std::string reason;  // why not, when the status is not 0
};

// Runs `copy-from FILE ... NODE [ROWS]` (the line's words) and prints its summary to `out`.
CopyFromOutcome CopyFromFile(ChannelDatabase& db, const std::vector<std::string>& words,
                             std::ostream& out);

}  // namespace kestravin::cli
