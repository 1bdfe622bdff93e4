// Reading a template header's text: comment cleaning and the statements of each body.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestravin {

// Cuts line comments and drops ordinary block comments; marker and annotation comments
// ("/*#...@*/") stay. Double quotes protect what they enclose.
std::string CleanTemplateText(std::string_view text);

// The statements of the structure body that follows `marker` in cleaned text, or nothing
// when the marker, its opening brace (at most one character away) or the closing brace is
// missing. Statements are the texts between ';', with leading blanks and ';' skipped.
std::optional<std::vector<std::string>> BodyStatements(std::string_view cleaned,
                                                       std::string_view marker);

}  // namespace kestravin
