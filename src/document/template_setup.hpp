// Getting a template at start: the compiled template the editor keeps, or else a header the
// user chooses, compiled for the next start.
#pragma once

#include <string>

#include "support/prompter.hpp"
#include "template/record_template.hpp"

namespace kestravin {

inline constexpr const char* kTemplateFilter = "Template File(*.h)";

// Parses the header at `header` into `tmpl`, which a failed parse leaves whole; `reason` then
// names the file and what is wrong in it.
bool ReadTemplateHeader(const std::string& header, RecordTemplate& tmpl, Prompter& prompter,
                        std::string& reason);

// Writes `tmpl` compiled to `compiled_path` for the next start ("Save template ok.").
bool KeepCompiledTemplate(const RecordTemplate& tmpl, Prompter& prompter,
                          const std::string& compiled_path);

// Asks for a template header (starting with `suggested` chosen, when given), parses it into
// `tmpl` ("ParseTemplate failed!" with the reason when it does not parse) and, with `save`,
// compiles it to `compiled_path`. False on Cancel or failure.
bool LoadTemplateHeader(RecordTemplate& tmpl, Prompter& prompter, bool save,
                        const std::string& compiled_path, const std::string& suggested = {});

// The question of a first start, with no compiled template yet, and its buttons.
inline constexpr const char* kFirstStartQuestion =
    "Kestravin reads channel lists through a template of the receiver's record layout. None is "
    "loaded yet. Use the bundled template (receiver.h)?";
inline constexpr AnswerWords kFirstStartWords{"Use Bundled Template", "Choose Another…", "Quit"};

enum class TemplateStart { Loaded, WithoutTemplate, Quit };

// Loads the compiled template. Without one, asks kFirstStartQuestion: the bundled header is
// compiled and kept at once; "Choose Another…" loads a header the user chooses, starting at the
// bundled one, and keeps it; "Quit" ends the start. A stored copy that cannot be read says why
// before the question.
TemplateStart SetUpTemplate(RecordTemplate& tmpl, Prompter& prompter);

}  // namespace kestravin
