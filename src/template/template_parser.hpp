// Turns a template header into the four node layouts.
#pragma once

#include <string>
#include <string_view>

#include "support/prompter.hpp"
#include "template/record_template.hpp"

namespace kestravin {

// Parses one declaration statement (without its ';'). Malformed annotation items show
// "%s error" and are skipped; false when the statement cannot declare a field.
bool ParseStatement(std::string_view statement, FieldDef& field, Prompter& prompter);

// Parses the text of a template header into `out`, which is replaced only on success; a
// failed parse leaves it whole. `reason` says what was wrong.
bool ParseTemplateText(std::string_view text, RecordTemplate& out, Prompter& prompter,
                       std::string* reason = nullptr);

// Reads the header at `path` and parses it as above. The caller reports failure to the user.
bool ParseTemplate(const std::string& path, RecordTemplate& out, Prompter& prompter,
                   std::string* reason = nullptr);

}  // namespace kestravin
