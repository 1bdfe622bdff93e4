// Getting a template at start: the compiled template the editor keeps, or else a header the
// user chooses, compiled for the next start.
#pragma once

#include <string>

#include "support/prompter.hpp"
#include "template/record_template.hpp"

namespace kestravin {

inline constexpr const char* kTemplateFilter = "Template File(*.h)";

// Asks for a template header, parses it into `tmpl` ("ParseTemplate failed!" when it does not
// parse) and, with `save`, compiles it to `compiled_path`. False on Cancel or failure.
bool LoadTemplateHeader(RecordTemplate& tmpl, Prompter& prompter, bool save,
                        const std::string& compiled_path);

// Loads the compiled template; without one asks "Load Template ?": Yes loads a header and
// keeps it compiled, No deletes the stored copy. True when a template is in place.
bool SetUpTemplate(RecordTemplate& tmpl, Prompter& prompter);

}  // namespace kestravin
