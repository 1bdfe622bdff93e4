#include "database/field_range.hpp"

#include "template/field_access.hpp"

namespace kestravin {

std::optional<std::int64_t> ColumnMaximum(const RecordTemplate& tmpl, NodeKind kind,
                                          std::string_view column) {
  const int index = FindField(tmpl, kind, FieldList::Columns, column);
  const NodeLayout* layout = tmpl.Layout(kind);
  const FieldDef* field = layout != nullptr ? layout->ColumnField(index) : nullptr;
  if (field == nullptr || field->valueKind != static_cast<int>(ValueKind::Number) ||
      field->unitWidth <= 0) {
    return std::nullopt;
  }
  // A whole word reads back signed: its top bit would show as a negative number.
  if (field->unitWidth >= 32) return INT32_MAX;
  return (std::int64_t{1} << field->unitWidth) - 1;
}

}  // namespace kestravin
