// The one rule by which every number given as text is read.
#pragma once

#include <cstdint>
#include <string_view>

namespace kestravin {

// Skips leading blanks, tabs, line ends and ';'. "0x" selects base 16; the digits are the
// longest run of 0-9 and a-f (either case), and a-f count 10..15 in base 10 too, so "1a"
// reads as 20. No sign: "-1" reads as 0. The arithmetic wraps like 32-bit signed integers.
std::int32_t ParseNumber(std::string_view text);

// A field's text form read back: "%d" decimal, negative for a whole word with its top bit set;
// any other text by ParseNumber.
std::int32_t NumberFromFieldText(std::string_view text);

// True for the characters that ParseNumber and the template reader skip before a token.
inline bool IsSkippable(char c) {
  return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ';';
}

}  // namespace kestravin
