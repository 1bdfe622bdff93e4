/*
 * Checks the limited conversions between UTF-8 and UTF-16. Utf8ToUtf16 stops at a count of UTF-16
 * units, while Utf16ToUtf8, Utf8Prefix and Utf8Length count characters. Malformed or
 * lone-surrogate input comes out as U+FFFD instead of failing.
 */
#include <gtest/gtest.h>

#include "support/utf.hpp"

namespace kestravin {
namespace {

TEST(Utf, RoundTripsTextWithinItsLimits) {
  struct Case {
    std::string text;
    std::size_t max_units;
    std::u16string units;
  };
  for (const Case& c : {
           // max_units counts UTF-16 units: "Türksat" with 3 gives "Tür". The four-byte character
           // after "ab" needs two units, so it appears only when the limit is 4.
           Case{"Astra", 10, u"Astra"},
           Case{"Türksat 3A/4A", 20, u"Türksat 3A/4A"},
           Case{"Türksat", 3, u"Tür"},
           Case{"ab\xF0\x9F\x93\xA1", 3, u"ab"},        // a pair is never split
           Case{"ab\xF0\x9F\x93\xA1", 4, u"ab\U0001F4E1"},
           Case{"a\xFF" "b", 10, u"a\uFFFDb"},            // malformed bytes become U+FFFD
           Case{"\xE2\x82", 10, u"\uFFFD\uFFFD"},         // a cut-off sequence too
           Case{"\xC0\xAF", 10, u"\uFFFD\uFFFD"},         // an overlong form too
       }) {
    EXPECT_EQ(Utf8ToUtf16(c.text, c.max_units), c.units) << c.text;
  }
}

TEST(Utf, Utf16ToUtf8CountsCharactersAndRepairsLoneSurrogates) {
  // The limit counts characters, so 6 keeps "Hellas" and drops the rest.
  EXPECT_EQ(Utf16ToUtf8(u"Hellas Sat", 6), "Hellas");
  // A surrogate pair is one character, so a limit of 1 yields its whole four-byte UTF-8 form.
  EXPECT_EQ(Utf16ToUtf8(u"\U0001F4E1x", 1), "\xF0\x9F\x93\xA1");
  // A high surrogate not followed by a low one becomes EF BF BD, the UTF-8 form of U+FFFD, and the
  // following "x" is kept.
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x", 5), "\xEF\xBF\xBDx");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xDC00)), 5), "\xEF\xBF\xBD");
}

TEST(Utf, PrefixAndLengthCountCharacters) {
  // "Türksat" is eight bytes because ü takes two, but it counts as 7 characters.
  EXPECT_EQ(Utf8Length("Türksat"), 7u);
  EXPECT_EQ(Utf8Prefix("Türksat", 2), "Tü");
  // A prefix longer than the text returns the text whole.
  EXPECT_EQ(Utf8Prefix("ab", 5), "ab");
}

}  // namespace
}  // namespace kestravin
