// A receiver lists the satellites and TPs of a user database by slot; the user database has no
// order of its own for them. So that it keeps the navigator's order, its used satellite slots,
// taken in slot order, are pointed at the satellites in tree order, and each satellite's used
// TP slots at that satellite's TPs in tree order, while the database is written. Ids and links
// are fields, so nothing else changes; with nothing moved, every record stays in its slot.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "database/channel_database.hpp"

namespace kestravin {

// The satellite and transponder slot tables as they were before.
using SlotOffsets = std::array<std::vector<std::int32_t>, 2>;

SlotOffsets PointSlotsInTreeOrder(ChannelDatabase& db);
void RestoreSlotOffsets(ChannelDatabase& db, SlotOffsets saved);

}  // namespace kestravin
