// The byte area that holds every record, and the slot tables that address its records.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "template/record_template.hpp"

namespace kestravin {

inline constexpr std::int32_t kFreeSlot = -1;

// One table per node kind 0..2: the byte offset of each slot's record, or kFreeSlot.
struct SlotTable {
  std::int16_t usedCount = 0;
  std::vector<std::int32_t> offsets;  // its size is the table's capacity

  int Capacity() const { return static_cast<int>(offsets.size()); }
  // The offset of a used slot, or kFreeSlot for a free, negative or too large slot.
  std::int32_t OffsetOf(int slot) const {
    if (slot < 0 || slot >= Capacity()) return kFreeSlot;
    return offsets[static_cast<std::size_t>(slot)];
  }

  bool operator==(const SlotTable&) const = default;
};

struct RecordArea {
  std::vector<std::uint8_t> bytes;  // its size is the capacity
  std::size_t used = 0;             // bytes from the start that nodes occupy
  std::array<SlotTable, 3> tables;  // indexed by NodeKind 0..2

  // The table of a kind 0..2; kind 3 (default service) addresses the service table.
  SlotTable* Table(NodeKind kind);
  const SlotTable* Table(NodeKind kind) const;
};

inline SlotTable* RecordArea::Table(NodeKind kind) {
  if (kind == NodeKind::DefaultService) kind = NodeKind::Service;
  return KindIndex(kind) < tables.size() ? &tables[KindIndex(kind)] : nullptr;
}

inline const SlotTable* RecordArea::Table(NodeKind kind) const {
  return const_cast<RecordArea*>(this)->Table(kind);
}

}  // namespace kestravin
