// The compiled template loader over arbitrary bytes, then every field of what it loaded
// read and written in a small record area.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "silent_prompter.hpp"
#include "template/compiled_template.hpp"
#include "template/field_access.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestravin;
  RecordTemplate tmpl;
  LoadCompiledTemplateBytes(std::span(data, size), tmpl);
  kestravin::fuzz::SilentPrompter prompter;
  RecordArea area;
  area.bytes.assign(256, 0x5A);
  for (auto& table : area.tables)
    table.offsets = {0, 100, 250};
  FieldAccess access(tmpl, area, prompter);
  for (const NodeKind kind : kNodeKinds) {
    const NodeLayout& layout = *tmpl.Layout(kind);
    for (int i = 0; i < layout.FieldCount(); ++i) {
      for (int slot = 0; slot < 3; ++slot) {
        if (auto text = access.ReadField(kind, slot, i)) {
          access.WriteField(kind, slot, FieldList::Declarations, i, *text);
        }
        (void)access.ReadColumn(kind, slot, i, 1);
      }
    }
  }
  return 0;
}
