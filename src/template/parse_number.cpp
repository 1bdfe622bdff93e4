/*
 * Reads numbers from text: ParseNumber by the template's loose rule, and NumberFromFieldText by an
 * exact signed decimal that falls back to that rule.
 */
#include "template/parse_number.hpp"

#include <charconv>

namespace kestravin {
namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::int32_t ParseNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSkippable(text[i]))
    ++i;
  std::uint32_t base = 10;
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  std::uint32_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i]);
    if (digit < 0) break;
    value = value * base + static_cast<std::uint32_t>(digit);
  }
  return static_cast<std::int32_t>(value);
}

std::int32_t NumberFromFieldText(std::string_view text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A sign or a value outside the int32 range fails the exact read: "-5" gives -5, but
  // "4294967295" falls to ParseNumber and wraps to -1.
  return error == std::errc() && end == text.data() + text.size() ? value : ParseNumber(text);
}

}  // namespace kestravin
