// The four node layouts that a template header declares, and the fields they are made of.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kestravin {

enum class NodeKind : int { Transponder = 0, Satellite = 1, Service = 2, DefaultService = 3 };

inline constexpr int kNodeKindCount = 4;
inline constexpr std::array<NodeKind, kNodeKindCount> kNodeKinds = {
    NodeKind::Transponder, NodeKind::Satellite, NodeKind::Service, NodeKind::DefaultService};
// The kinds whose records the record area addresses through a slot table.
inline constexpr std::array<NodeKind, 3> kTableKinds = {NodeKind::Transponder, NodeKind::Satellite,
                                                        NodeKind::Service};

// The position of a kind in per-kind arrays.
constexpr std::size_t KindIndex(NodeKind kind) {
  return static_cast<std::size_t>(kind);
}

enum class ValueKind : std::int32_t { Number = 0, String = 1, Array = 2 };

// Which list of a layout a field index refers to.
enum class FieldList { Columns, Declarations };

// One field with its bit placement inside the record.
struct FieldDef {
  std::string name;
  std::int32_t valueKind = 0;   // a ValueKind
  std::int32_t masked = 0;      // non-zero keeps the field out of the service list columns
  std::int32_t pos = -1;        // 1-based column position, -1 when the field has none
  std::int32_t unitWidth = 0;   // bits of one element
  std::int32_t totalWidth = 0;  // bits of the whole field
  std::int32_t bitOffset = 0;   // 0..31 inside the word
  std::int32_t wordIndex = 0;   // 32-bit word of the record in which the field starts

  bool operator==(const FieldDef&) const = default;
};

struct NodeLayout {
  std::vector<FieldDef> fields;  // the declaration list
  // The column list: entry k is the declaration index of the field in column k + 1, or -1;
  // it ends with -1. Empty for a layout without columns.
  std::vector<int> columns;

  int FieldCount() const { return static_cast<int>(fields.size()); }
  // The sum of the field widths in bytes; 0 when that sum is no whole number of bytes.
  int RecordSize() const;
  // The field in column slot k, or null at an empty slot and past the end.
  const FieldDef* ColumnField(int k) const;
  // Rebuilds the column list from the fields' positions; false when no field has one.
  bool RebuildColumns();
  // Lays the fields out bit after bit from bit 0 of word 0.
  void PlaceBits();

  bool operator==(const NodeLayout&) const = default;
};

class RecordTemplate {
 public:
  static constexpr const char* kMarkers[kNodeKindCount] = {
      "/*#tp_node@*/", "/*#sat_node@*/", "/*#prog_node@*/", "/*#def_prog_node@*/"};

  // The layout of a kind 0..3, or null for another kind.
  const NodeLayout* Layout(NodeKind kind) const;
  // Changes a layout in place; its record size, kept beside it, follows.
  template <typename Change>
  void ChangeLayout(NodeKind kind, Change change) {
    if (KindIndex(kind) >= layouts_.size()) return;
    NodeLayout& layout = layouts_[KindIndex(kind)];
    change(layout);
    sizes_[KindIndex(kind)] = layout.RecordSize();
  }
  void SetLayout(NodeKind kind, NodeLayout layout);
  void ClearLayout(NodeKind kind);
  // The record size of a kind, 0 for an unknown kind or an unusable layout. Every record
  // access asks it, so it is kept rather than summed from the fields each time.
  int RecordSize(NodeKind kind) const {
    return KindIndex(kind) < sizes_.size() ? sizes_[KindIndex(kind)] : 0;
  }
  // True when the transponder, satellite and service layouts can address records.
  bool Usable() const;

  bool operator==(const RecordTemplate&) const = default;

 private:
  std::array<NodeLayout, kNodeKindCount> layouts_;
  std::array<int, kNodeKindCount> sizes_{};
};

// Kinds that have a column list.
inline bool HasColumnList(NodeKind kind) {
  return kind != NodeKind::DefaultService;
}

// "transponder", "satellite" or "service", as messages name a record's kind.
inline const char* KindWord(NodeKind kind) {
  switch (kind) {
    case NodeKind::Transponder:
      return "transponder";
    case NodeKind::Satellite:
      return "satellite";
    default:
      return "service";
  }
}

}  // namespace kestravin
