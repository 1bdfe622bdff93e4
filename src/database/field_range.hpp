// The values a record's Number field can hold, so that a typed value never wraps into its
// bits unnoticed.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "template/record_template.hpp"

namespace kestravin {

// The largest value the column's bits hold (2^bits - 1; a whole word up to 2^31 - 1), or
// nothing when the kind has no such Number column.
std::optional<std::int64_t> ColumnMaximum(const RecordTemplate& tmpl, NodeKind kind,
                                          std::string_view column);

}  // namespace kestravin
