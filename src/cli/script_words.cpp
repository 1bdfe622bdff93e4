/*
 * Splits an edit-script line into words, reads a word as one int, expands a ROWS word into row
 * numbers, and gathers KEY=VALUE words into a map. These parsers only return values. A caller
 * splits a line first, then reads its words from some index on with ScriptNumber, ScriptRows or
 * ScriptKeys.
 */
#include "cli/script_words.hpp"

#include <charconv>

namespace kestravin::cli {
namespace {

// The largest allowed difference between the two ends of one range. It is checked before the range
// is spelled out, so "0-65535" passes and "0-65536" is refused.
constexpr int kMaxScriptRows = 0xFFFF;

}  // namespace

std::optional<std::vector<std::string>> SplitScriptLine(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  bool quoted = false;
  for (char c : line) {
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else {
        word += c;
      }
    } else if (c == '"') {
      // Opening a quote also starts a word, so "" yields an empty word and `name="A B"` stays the
      // single word "name=A B". After the closing quote, further characters keep appending to the
      // same word.
      quoted = in_word = true;
    } else if (c == '#') {
      break;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (quoted) return std::nullopt;
  if (in_word) words.push_back(std::move(word));
  return words;
}

std::optional<int> ScriptNumber(std::string_view word) {
  int value = 0;
  // from_chars accepts a leading '-' but no '+' or blanks. An empty word, trailing text or a value
  // outside int all give nothing.
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

std::optional<std::vector<int>> ScriptRows(std::string_view word) {
  std::vector<int> rows;
  while (true) {
    const std::size_t comma = word.find(',');
    const std::string_view part = word.substr(0, comma);
    // The search for '-' starts at index 1, so a leading minus marks a negative number: "-3" is
    // one row, and "-3--1" is the range -3 to -1.
    const std::size_t dash = part.find('-', 1);
    const auto first = ScriptNumber(part.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : ScriptNumber(part.substr(dash + 1));
    // More rows than a list can hold are not ROWS, and are not spelled out.
    if (!first || !last || *first > *last || *last - *first > kMaxScriptRows) return std::nullopt;
    for (int row = *first; row <= *last; ++row)
      rows.push_back(row);
    if (comma == std::string_view::npos) return rows;
    word.remove_prefix(comma + 1);
  }
}

std::optional<std::map<std::string, std::string>> ScriptKeys(const std::vector<std::string>& words,
                                                             std::size_t first, std::string& bad) {
  std::map<std::string, std::string> keys;
  for (std::size_t i = first; i < words.size(); ++i) {
    const auto equals = words[i].find('=');
    if (equals == std::string::npos || equals == 0) {
      bad = words[i];
      return std::nullopt;
    }
    // A repeated key keeps its last value. "K=" gives an empty value, while "=x" is refused above.
    keys[words[i].substr(0, equals)] = words[i].substr(equals + 1);
  }
  return keys;
}

}  // namespace kestravin::cli
