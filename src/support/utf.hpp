// UTF-8 (the system encoding) to and from UTF-16 (the code units of record strings).
// Limits count characters and a cut never splits one: a surrogate pair or a multi-byte
// sequence is kept whole or dropped whole. Malformed input becomes U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestravin {

// At most max_units code units.
std::u16string Utf8ToUtf16(std::string_view text, std::size_t max_units);

// At most max_chars characters.
std::string Utf16ToUtf8(std::u16string_view units, std::size_t max_chars);

// The number of characters of valid or repaired UTF-8 text.
std::size_t Utf8Length(std::string_view text);

// The first max_chars characters of the text.
std::string Utf8Prefix(std::string_view text, std::size_t max_chars);

}  // namespace kestravin
