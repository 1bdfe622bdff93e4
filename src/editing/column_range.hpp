// A dialog's refusal of a value that does not fit the bits of its record field.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "editing/form_input.hpp"
#include "template/record_template.hpp"

namespace kestravin {

// "LABEL: [0,  MAX]" with the focus on `box` when `value` does not fit the column.
std::optional<FormMessage> CheckColumnRange(const RecordTemplate& tmpl, NodeKind kind,
                                            std::string_view column, std::int64_t value,
                                            std::string_view label, int box);

}  // namespace kestravin
