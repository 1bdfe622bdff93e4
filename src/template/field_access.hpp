// Field values of the records in the record area, by node kind, slot and field index.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "support/prompter.hpp"
#include "template/record_area.hpp"
#include "template/record_template.hpp"

namespace kestravin {

// The index of the first field in the list whose name matches without regard to case, or -1.
// A column list is walked up to its first empty slot.
int FindField(const RecordTemplate& tmpl, NodeKind kind, FieldList list, std::string_view name);

// Stores a text value into a record held outside the area; an Array takes raw bytes whole.
bool WriteRecordField(const RecordTemplate& tmpl, NodeKind kind, std::span<std::uint8_t> record,
                      int index, std::string_view text);

// Reads and writes fields of the records that the area's slot tables address. Every field's
// bytes are checked against the area first: a field that would reach past it shows
// "Out of Range" and nothing is read or written.
class FieldAccess {
 public:
  FieldAccess(const RecordTemplate& tmpl, RecordArea& area, Prompter& prompter)
      : tmpl_(tmpl), area_(area), prompter_(prompter) {}

  // One field of the column list of kind 0..2; an Array gives the element asked for.
  std::optional<std::string> ReadColumn(NodeKind kind, int slot, int column, int element = 0) const;
  // The number the text of ReadColumn reads as; a Number field skips the text on the way.
  std::optional<std::int32_t> ReadColumnNumber(NodeKind kind, int slot, int column) const;
  // One field of the declaration list of kind 0..3; an Array gives its raw bytes.
  std::optional<std::string> ReadField(NodeKind kind, int slot, int index) const;
  // Stores a text value into a field of kind 0..2 in the given list.
  bool WriteField(NodeKind kind, int slot, FieldList list, int index, std::string_view text,
                  int element = 0);

  // The field at an index of a list of kind 0..3, or null.
  const FieldDef* Field(NodeKind kind, FieldList list, int index) const;
  // The record's bytes from its start to the end of the area, after the range check of `f`.
  std::optional<std::span<std::uint8_t>> Record(NodeKind kind, int slot, const FieldDef& f) const;

 private:
  struct ColumnBytes {
    const FieldDef& field;
    std::span<std::uint8_t> record;  // from its start to the end of the area
  };
  // A column's field and the record holding it, after the range check; nothing for a kind
  // without columns, a column past the list or a record that cannot hold the field.
  std::optional<ColumnBytes> ColumnRecord(NodeKind kind, int slot, int column) const;

  const RecordTemplate& tmpl_;
  RecordArea& area_;
  Prompter& prompter_;
};

}  // namespace kestravin
