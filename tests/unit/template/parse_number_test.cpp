#include <gtest/gtest.h>

#include "template/parse_number.hpp"

namespace kestravin {
namespace {

struct NumberCase {
  const char* text;
  std::int32_t value;
};

class ParseNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseNumberTest, ReadsTextAsTheEditorDoes) {
  EXPECT_EQ(ParseNumber(GetParam().text), GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseNumberTest,
    ::testing::Values(NumberCase{"42", 42}, NumberCase{"0x0A", 10}, NumberCase{"0XfF", 255},
                      NumberCase{"1a", 20},  // a..f count 10..15 in base 10 too
                      NumberCase{"12ab", 1311}, NumberCase{"-1", 0},  // no sign
                      NumberCase{"", 0}, NumberCase{"zz", 0},
                      NumberCase{" \t\r\n;;7;", 7},   // leading blanks and ';' skipped
                      NumberCase{"12 34", 12},        // the first other character ends it
                      NumberCase{"0xffffffff", -1},   // 32-bit arithmetic
                      NumberCase{"4294967297", 1}));  // wraps like a 32-bit register

}  // namespace
}  // namespace kestravin
