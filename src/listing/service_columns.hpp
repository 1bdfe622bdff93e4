// The columns of the service list: "Index", then one per shown field of a layout's column list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "template/record_template.hpp"

namespace kestravin {

struct ListColumn {
  std::string header;
  int width = 0;    // pixels
  int pos = 0;      // the field's column position, which also picks its cell format
  int column = -1;  // index in the layout's column list; -1 for "Index"
};

inline constexpr const char* kIndexHeader = "Index";
inline constexpr int kIndexWidth = 44;

// Column 0 "Index", then each field of the kind's column list, up to its first empty slot,
// that is not masked and has a position.
std::vector<ListColumn> BuildColumns(const RecordTemplate& tmpl, NodeKind kind);

// The width a column gets for a field name, compared without regard to case.
int ColumnWidth(std::string_view name);

}  // namespace kestravin
