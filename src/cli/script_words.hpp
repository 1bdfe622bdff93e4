// The words of an edit-script line: blanks separate them, double quotes keep blanks inside
// a word (also after "KEY="), and "#" outside quotes starts a comment.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestravin::cli {

// The words of the line; nothing when a quote is left open.
std::optional<std::vector<std::string>> SplitScriptLine(std::string_view line);

// A whole decimal number, or nothing.
std::optional<int> ScriptNumber(std::string_view word);

// ROWS: a row ("4"), a range ("3-7") or a comma list of both ("2,5-6,9"); the numbers as
// written, ranges spelled out, or nothing when the word is not of that form.
std::optional<std::vector<int>> ScriptRows(std::string_view word);

// KEY=VALUE words by key; nothing when a word has no "=" (`bad` names it).
std::optional<std::map<std::string, std::string>> ScriptKeys(const std::vector<std::string>& words,
                                                             std::size_t first, std::string& bad);

}  // namespace kestravin::cli
