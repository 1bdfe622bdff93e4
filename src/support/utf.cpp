/*
 * Converts text between UTF-8 and UTF-16 one code point at a time: DecodeUtf8 reads a code point
 * from UTF-8 and AppendUtf8 writes one, and the public functions loop over them. Malformed input
 * maps to U+FFFD instead of failing. Each length limit is checked before a character is added, so
 * output never ends in half a character.
 */
#include "support/utf.hpp"

#include <cstdint>

namespace kestravin {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[i] and advances i; malformed sequences give U+FFFD and
// consume one byte, so decoding always makes progress.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  const auto b0 = static_cast<std::uint8_t>(text[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  // The lead byte promises `extra` continuation bytes. When the text ends before them, only the
  // lead byte is replaced and decoding resumes at the next byte.
  if (i + extra >= text.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<std::uint8_t>(text[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    // Example: E2 82 AC starts with cp = 0x2, becomes 0x82 after 82, and 0x20AC after AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Rejects overlong forms (C0 80 decodes to 0, below min 0x80), values past U+10FFFF and
  // surrogate code points.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += extra + 1;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text, std::size_t max_units) {
  std::u16string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t cp = DecodeUtf8(text, i);
    if (cp < 0x10000) {
      // The limit is checked before appending, so the first character that does not fit ends the
      // output, and no later, shorter character is tried.
      if (out.size() + 1 > max_units) break;
      out += static_cast<char16_t>(cp);
    } else {
      if (out.size() + 2 > max_units) break;
      // Example: U+1F600 gives v = 0xF600, a high unit of 0xD800 + 0x3D = 0xD83D and a low unit of
      // 0xDC00 + 0x200 = 0xDE00.
      const char32_t v = cp - 0x10000;
      out += static_cast<char16_t>(0xD800 + (v >> 10));
      out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view units, std::size_t max_chars) {
  std::string out;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < units.size() && chars < max_chars; ++chars) {
    char32_t cp = units[i++];
    // A high surrogate takes the following low one as its pair. An unpaired half of either kind
    // becomes U+FFFD and counts as one character toward max_chars.
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i < units.size() && units[i] >= 0xDC00 && units[i] <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i++] - 0xDC00);
      } else {
        cp = kReplacement;
      }
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

std::size_t Utf8Length(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++n)
    DecodeUtf8(text, i);
  return n;
}

std::string Utf8Prefix(std::string_view text, std::size_t max_chars) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < max_chars && i < text.size(); ++n)
    DecodeUtf8(text, i);
  return std::string(text.substr(0, i));
}

}  // namespace kestravin
