/*
 * Computes a layout's record size, column list and bit placement, and keeps the four per-kind
 * layouts beside their cached sizes. Every change goes through ChangeLayout, so each stored size
 * is recomputed from the new fields.
 */
#include "template/record_template.hpp"

#include <algorithm>
#include <utility>

namespace kestravin {

int NodeLayout::RecordSize() const {
  std::int64_t bits = 0;
  for (const FieldDef& f : fields)
    bits += f.totalWidth;
  // A sum of zero, one that is no multiple of 8 (say 12 bits) or one over INT32_MAX bytes gives 0,
  // which Usable treats as unusable.
  if (bits <= 0 || bits % 8 != 0 || bits / 8 > INT32_MAX) return 0;
  return static_cast<int>(bits / 8);
}

const FieldDef* NodeLayout::ColumnField(int k) const {
  if (k < 0 || k >= static_cast<int>(columns.size())) return nullptr;
  const int index = columns[static_cast<std::size_t>(k)];
  return index < 0 ? nullptr : &fields[static_cast<std::size_t>(index)];
}

bool NodeLayout::RebuildColumns() {
  columns.clear();
  std::int32_t largest = 0;
  for (const FieldDef& f : fields)
    largest = std::max(largest, f.pos);
  if (largest <= 0) return false;
  // Only positions 1..n can be reached without a gap, n being the number of fields, so
  // slots beyond that are never stored; the list still ends with an empty slot.
  const auto slots = std::min<std::int64_t>(largest, static_cast<std::int64_t>(fields.size()));
  // With positions 1, 2 and 7 over three fields, slots = min(7, 3) = 3 and columns becomes {0, 1,
  // -1, -1}; position 7 is dropped.
  columns.assign(static_cast<std::size_t>(slots) + 1, -1);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::int32_t pos = fields[i].pos;
    if (pos >= 1 && pos <= slots) columns[static_cast<std::size_t>(pos - 1)] = static_cast<int>(i);
  }
  return true;
}

void NodeLayout::PlaceBits() {
  std::int64_t bit = 0;
  for (FieldDef& f : fields) {
    // Fields may straddle words: a 24-bit field followed by a 16-bit one puts the second at word
    // 0, bit 24.
    f.wordIndex = static_cast<std::int32_t>(bit / 32);
    f.bitOffset = static_cast<std::int32_t>(bit % 32);
    bit += f.totalWidth;
  }
}

const NodeLayout* RecordTemplate::Layout(NodeKind kind) const {
  if (KindIndex(kind) >= layouts_.size()) return nullptr;
  return &layouts_[KindIndex(kind)];
}

void RecordTemplate::SetLayout(NodeKind kind, NodeLayout layout) {
  ChangeLayout(kind, [&](NodeLayout& kept) { kept = std::move(layout); });
}

void RecordTemplate::ClearLayout(NodeKind kind) {
  SetLayout(kind, NodeLayout{});
}

bool RecordTemplate::Usable() const {
  return RecordSize(NodeKind::Transponder) > 0 && RecordSize(NodeKind::Satellite) > 0 &&
         RecordSize(NodeKind::Service) > 0;
}

}  // namespace kestravin
