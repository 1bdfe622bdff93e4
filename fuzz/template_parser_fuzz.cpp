// The template header parser over arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/prompter.hpp"
#include "template/template_parser.hpp"

namespace {

class SilentPrompter : public kestravin::Prompter {
 protected:
  void Show(std::string_view, std::string_view, kestravin::MessageIcon) override {}
  bool Ask(std::string_view, std::string_view) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SilentPrompter prompter;
  kestravin::RecordTemplate tmpl;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (kestravin::ParseTemplateText(text, tmpl, prompter)) {
    for (int kind = 0; kind < kestravin::kNodeKindCount; ++kind)
      (void)tmpl.RecordSize(kind);
  }
  return 0;
}
