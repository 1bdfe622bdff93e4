/*
 * Resolves a node kind, slot and field index to a FieldDef from the template and to record bytes
 * in the area, then hands both to the field codec to read or write text. Record looks up the
 * slot's offset in the kind's SlotTable and range-checks the field against the area. Every
 * FieldAccess read and write passes through Record before DecodeField or EncodeField runs. Field
 * lookups go through FieldIn, which serves either the declaration list or the column list.
 */
#include "template/field_access.hpp"

#include "template/field_codec.hpp"
#include "template/parse_number.hpp"

namespace kestravin {
namespace {

// Names are looked up for every field of every service a command touches: the case is folded
// by hand, as the locale's tolower() costs a library call a character and folds nothing past
// ASCII in a UTF-8 locale anyway.
char FoldAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only ASCII letters fold, so "FREQ" matches "freq", but the bytes of other UTF-8 characters must
// be equal.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

const FieldDef* FieldIn(const RecordTemplate& tmpl, NodeKind kind, FieldList list, int index) {
  const NodeLayout* layout = tmpl.Layout(kind);
  if (layout == nullptr || index < 0) return nullptr;
  // ColumnField does its own bounds check for the column list, while declarations are checked
  // against FieldCount on the next line.
  if (list == FieldList::Columns) return layout->ColumnField(index);
  if (index >= layout->FieldCount()) return nullptr;
  return &layout->fields[static_cast<std::size_t>(index)];
}

}  // namespace

int FindField(const RecordTemplate& tmpl, NodeKind kind, FieldList list, std::string_view name) {
  const NodeLayout* layout = tmpl.Layout(kind);
  if (layout == nullptr || name.empty()) return -1;
  if (list == FieldList::Columns) {
    // The condition declares f, so the walk ends at the first index where ColumnField gives null.
    for (int k = 0; const FieldDef* f = layout->ColumnField(k); ++k) {
      if (SameNameIgnoringCase(f->name, name)) return k;
    }
    return -1;
  }
  for (int i = 0; i < layout->FieldCount(); ++i) {
    if (SameNameIgnoringCase(layout->fields[static_cast<std::size_t>(i)].name, name)) return i;
  }
  return -1;
}

bool WriteRecordField(const RecordTemplate& tmpl, NodeKind kind, std::span<std::uint8_t> record,
                      int index, std::string_view text) {
  const FieldDef* f = FieldIn(tmpl, kind, FieldList::Declarations, index);
  // With element 0 and whole_array true, an Array takes the text's raw bytes instead of one parsed
  // element.
  return f != nullptr && EncodeField(*f, record, text, 0, true);
}

const FieldDef* FieldAccess::Field(NodeKind kind, FieldList list, int index) const {
  return FieldIn(tmpl_, kind, list, index);
}

std::optional<std::span<std::uint8_t>> FieldAccess::Record(NodeKind kind, int slot,
                                                           const FieldDef& f) const {
  const SlotTable* table = area_.Table(kind);
  if (table == nullptr) return std::nullopt;
  const std::int64_t offset = table->OffsetOf(slot);
  // A missing table or a slot at kFreeSlot gives nothing without a message; only a field reaching
  // outside the area is reported.
  if (offset == kFreeSlot) return std::nullopt;
  const std::optional<ByteRange> bytes = FieldBytes(f);
  if (!bytes) return std::nullopt;
  const auto size = static_cast<std::int64_t>(area_.bytes.size());
  // Example: an offset of 100, a field ending at byte 12 of its record and an area of 110 bytes
  // give 112 > 110, so "Out of Range" is shown.
  if (offset < 0 || offset + bytes->end > size) {
    prompter_.ShowMessage("Out of Range");
    return std::nullopt;
  }
  // The span runs to the end of the area, not to the field's end, because the codec addresses each
  // field by its own offset from the record's start.
  return std::span(area_.bytes).subspan(static_cast<std::size_t>(offset));
}

std::optional<FieldAccess::ColumnBytes> FieldAccess::ColumnRecord(NodeKind kind, int slot,
                                                                  int column) const {
  if (!HasColumnList(kind)) return std::nullopt;
  const FieldDef* f = Field(kind, FieldList::Columns, column);
  if (f == nullptr) return std::nullopt;
  const auto record = Record(kind, slot, *f);
  if (!record) return std::nullopt;
  return ColumnBytes{*f, *record};
}

std::optional<std::string> FieldAccess::ReadColumn(NodeKind kind, int slot, int column,
                                                   int element) const {
  const auto column_bytes = ColumnRecord(kind, slot, column);
  if (!column_bytes) return std::nullopt;
  return DecodeField(column_bytes->field, column_bytes->record, element, false);
}

std::optional<std::int32_t> FieldAccess::ReadColumnNumber(NodeKind kind, int slot,
                                                          int column) const {
  const auto column_bytes = ColumnRecord(kind, slot, column);
  if (!column_bytes) return std::nullopt;
  const auto& [f, record] = *column_bytes;
  // A Number is read straight from its bits, while other kinds go through their text and
  // NumberFromFieldText.
  if (static_cast<ValueKind>(f.valueKind) == ValueKind::Number) return DecodeNumberField(f, record);
  const auto text = DecodeField(f, record, 0, false);
  if (!text) return std::nullopt;
  return NumberFromFieldText(*text);
}

std::optional<std::string> FieldAccess::ReadField(NodeKind kind, int slot, int index) const {
  const FieldDef* f = Field(kind, FieldList::Declarations, index);
  if (f == nullptr) return std::nullopt;
  const auto record = Record(kind, slot, *f);
  if (!record) return std::nullopt;
  return DecodeField(*f, *record, 0, true);
}

bool FieldAccess::WriteField(NodeKind kind, int slot, FieldList list, int index,
                             std::string_view text, int element) {
  // This check applies to both lists, so no field of a kind without a column list can be written
  // here, not even a declared one.
  if (!HasColumnList(kind)) return false;
  const FieldDef* f = Field(kind, list, index);
  if (f == nullptr) return false;
  const auto record = Record(kind, slot, *f);
  if (!record) return false;
  return EncodeField(*f, *record, text, element, false);
}

}  // namespace kestravin
