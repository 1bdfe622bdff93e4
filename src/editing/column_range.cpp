/*
 * Refuses a dialog value outside zero to its record column's maximum, naming the range.
 */
#include "editing/column_range.hpp"

#include <string>

#include "database/field_range.hpp"

namespace kestravin {

std::optional<FormMessage> CheckColumnRange(const RecordTemplate& tmpl, NodeKind kind,
                                            std::string_view column, std::int64_t value,
                                            std::string_view label, int box) {
  const std::optional<std::int64_t> maximum = ColumnMaximum(tmpl, kind, column);
  // No known maximum accepts any value; with maximum 255, both -1 and 256 are refused.
  if (!maximum || (value >= 0 && value <= *maximum)) return std::nullopt;
  return FormMessage{std::string(label) + ": [0,  " + std::to_string(*maximum) + "]", box};
}

}  // namespace kestravin
