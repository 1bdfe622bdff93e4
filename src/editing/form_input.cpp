/*
 * Reads dialog box text as whole or real numbers, finds choice rows by value or text, and finds
 * control characters. Each number reader trims blanks and then requires the whole remaining text
 * to be used; a value outside the target type gives nothing rather than a clipped number.
 */
#include "editing/form_input.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kestravin {
namespace {

// Only spaces and tabs are trimmed; an all-blank text becomes empty.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Only ASCII letters fold to lower case, so every other byte must match exactly.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A whole decimal number with an optional sign, as a 64-bit value.
std::optional<long long> ReadWhole(std::string_view text) {
  const std::string digits(Trimmed(text));
  if (digits.empty()) return std::nullopt;
  // errno is cleared first, so that an out-of-range value, which strtoll reports through it, can
  // be told from a real result.
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(digits.c_str(), &end, 10);
  // Text left after the digits, such as "12a" or an inner blank, is refused.
  if (errno != 0 || end != digits.c_str() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

int RowOfValue(ComboTable table, std::int32_t value) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].value == value) return static_cast<int>(i);
  }
  return -1;
}

int RowOfText(ComboTable table, std::string_view text) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    // The typed text is trimmed; the table's text is not.
    if (SameText(table[i].text, Trimmed(text))) return static_cast<int>(i);
  }
  return -1;
}

std::string TooManyCharacters(int limit) {
  return "Please enter no more than " + std::to_string(limit) + " characters.";
}

std::optional<std::int32_t> ReadInteger(std::string_view text) {
  const auto value = ReadWhole(text);
  if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
      *value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(*value);
}

std::optional<std::uint32_t> ReadUnsigned(std::string_view text) {
  // A minus sign is refused before reading, so "-0" fails although it would read as zero.
  if (Trimmed(text).starts_with('-')) return std::nullopt;
  const auto value = ReadWhole(text);
  if (!value || *value < 0 || *value > std::numeric_limits<std::uint32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(*value);
}

std::optional<double> ReadReal(std::string_view text) {
  const std::string number(Trimmed(text));
  if (number.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  // Infinity and NaN, which strtod accepts as words, are refused along with out-of-range results.
  if (errno != 0 || end != number.c_str() + number.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> ControlCharacterIn(std::string_view text, std::string_view field) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes 0x80 and above pass; only bytes below 0x20 and 0x7F stop the scan.
    if (byte >= 0x20 && byte != 0x7F) continue;
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", byte);
    return std::string(field) + " holds a control character (" + code + "); it cannot be stored.";
  }
  return std::nullopt;
}

}  // namespace kestravin
