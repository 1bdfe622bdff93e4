/*
 * Sets the service list's columns and their pixel widths: Index first, then each unmasked field
 * with a position from the layout's column list, keeping its list index so a cell can be read back
 * by it.
 */
#include "listing/service_columns.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace kestravin {
namespace {

struct NamedWidth {
  std::string_view name;
  int width;
};

// Looked up without regard to case; a name not here, such as "Frequency", gets kOtherWidth, 70.
constexpr std::array<NamedWidth, 11> kWidths = {{{"Service Name", 114},
                                                 {"Service Type", 85},
                                                 {"Audio Pid1", 73},
                                                 {"Audio Pid2", 73},
                                                 {"Audio Pid3", 73},
                                                 {"PCR Pid", 58},
                                                 {"Favorite Groups", 95},
                                                 {"Scramble", 60},
                                                 {"Factory", 60},
                                                 {"Service ID", 76},
                                                 {"Transponder", 200}}};
constexpr int kOtherWidth = 70;

// Lengths must match; bytes reach tolower as unsigned char so values above 127 stay in its range.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(
      a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

int ColumnWidth(std::string_view name) {
  for (const NamedWidth& entry : kWidths) {
    if (SameIgnoringCase(entry.name, name)) return entry.width;
  }
  return kOtherWidth;
}

std::vector<ListColumn> BuildColumns(const RecordTemplate& tmpl, NodeKind kind) {
  std::vector<ListColumn> columns{{kIndexHeader, kIndexWidth, 0, -1}};
  const NodeLayout* layout = HasColumnList(kind) ? tmpl.Layout(kind) : nullptr;
  if (layout == nullptr) return columns;
  // Ends at the first slot where ColumnField gives null; k still counts the skipped fields, so
  // `column` stays the index in the layout's list.
  for (int k = 0; const FieldDef* field = layout->ColumnField(k); ++k) {
    if (field->masked == 0 && field->pos >= 0) {
      columns.push_back({field->name, ColumnWidth(field->name), field->pos, k});
    }
  }
  return columns;
}

}  // namespace kestravin
