// The bundled template header, parsed once per fuzz process.
#pragma once

#include "silent_prompter.hpp"
#include "template/template_parser.hpp"

namespace kestravin::fuzz {

inline const RecordTemplate& SampleTemplate() {
  static const RecordTemplate tmpl = [] {
    SilentPrompter prompter;
    RecordTemplate t;
    ParseTemplate(KESTRAVIN_SAMPLE_TEMPLATE, t, prompter);
    return t;
  }();
  return tmpl;
}

}  // namespace kestravin::fuzz
