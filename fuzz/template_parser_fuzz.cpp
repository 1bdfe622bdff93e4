// The template header parser over arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "silent_prompter.hpp"
#include "template/template_parser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kestravin::fuzz::SilentPrompter prompter;
  kestravin::RecordTemplate tmpl;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Record sizes are asked only of a template that parsed, and of every node kind, so each layout
  // the parser accepted must also yield a size.
  if (kestravin::ParseTemplateText(text, tmpl, prompter)) {
    for (const kestravin::NodeKind kind : kestravin::kNodeKinds)
      (void)tmpl.RecordSize(kind);
  }
  return 0;
}
