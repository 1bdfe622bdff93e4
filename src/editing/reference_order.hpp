// A reference list orders the services: a CSV with a header row naming at least
// "Service Name" (as `csv` writes it, or as a spreadsheet keeps it) gives the wanted sequence.
// The matched services come first in that sequence, every other service follows in its
// current order.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "database/channel_database.hpp"

namespace kestravin {

struct ReferenceOrderResult {
  int matched = 0;
  int rows = 0;
  int unmatched = 0;  // services no row matched
};

// Orders the services by the rows of a reference list's text, as one undo step; the
// navigator's lists follow. Rows are matched as they are read, so that a long list costs one
// row at a time. Nullopt after `error` got the file, the line and the fault, with nothing
// changed.
std::optional<ReferenceOrderResult> ApplyReferenceOrder(ChannelDatabase& db, std::string_view text,
                                                        const std::string& file,
                                                        std::string& error);

// Reads the file and applies it; nullopt after `error` said why, with nothing changed.
std::optional<ReferenceOrderResult> ApplyReferenceOrderFile(ChannelDatabase& db,
                                                            const std::string& path,
                                                            std::string& error);

// "matched M of R; U services not in the list"
std::string ReferenceOrderSummary(const ReferenceOrderResult& result);

// A name as the matching compares it: blanks trimmed, Latin, Greek and Cyrillic capitals
// folded to small letters.
std::string FoldedName(std::string_view name);

}  // namespace kestravin
