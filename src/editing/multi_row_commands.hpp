// The commands that rearrange many rows of the service list at once. A node's list holds its
// services by list position and each position keeps its order number: a command hands the
// services out over the positions anew, so the receiver's numbering stays the same set. With a
// filter on, only the shown rows' positions take part; hidden services stay where they are,
// except that a block move shifts those it passes exactly as Move Channel does. Each command is
// one undo step; the list is rebuilt and `modified` set when something moved.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "listing/service_list.hpp"

namespace kestravin {

enum class SortDirection { Ascending, Descending };

// `rows` are 0-based shown rows in any order. The moves return the rows the moved services
// show on afterwards (the same rows when nothing moved).
std::vector<int> MoveRowsUp(ChannelDatabase& db, ServiceList& list, std::vector<int> rows);
std::vector<int> MoveRowsDown(ChannelDatabase& db, ServiceList& list, std::vector<int> rows);
// The selected rows as one block starting at the 1-based row `entered` of the rows shown
// afterwards; nothing after "Invalid index" or "Same to index selected".
std::optional<std::vector<int>> MoveRowsTo(ChannelDatabase& db, ServiceList& list,
                                           std::vector<int> rows, int entered);

// The TO of a block move for rows dropped before the 0-based row `before` (the row count for
// the end): the unselected rows above it, plus one. 0 when the rows would stay where they are.
int DropTarget(std::vector<int> rows, int before);

// The shown rows in the order of the column with that header: integers compare as numbers
// (before any text), text without regard to case; equal values keep their sequence. False when
// the list has no such field column.
bool SortRows(ChannelDatabase& db, ServiceList& list, std::string_view header,
              SortDirection direction);

// Deletes every service that repeats an earlier one: the same Service ID on the same
// transponder of the same satellite, the one with the lowest order number staying. Returns how
// many were deleted.
int RemoveDuplicateServices(ChannelDatabase& db, ServiceList& list);

}  // namespace kestravin
