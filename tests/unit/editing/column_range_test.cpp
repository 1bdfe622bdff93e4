/*
 * Tests CheckColumnRange, which refuses a value below 0 or above what a Number column's bits can
 * hold. Text columns and names the template lacks pass unchecked. A refusal is a FormMessage whose
 * text is the given label followed by the allowed range, and it carries the number passed after
 * the label.
 */
#include "editing/column_range.hpp"

#include <gtest/gtest.h>

#include "support/recording_prompter.hpp"
#include "template/template_parser.hpp"

namespace kestravin {
namespace {

// A transponder layout with Number columns of 1, 13, 16 and 32 bits and a text column.
RecordTemplate WidthsTemplate() {
  const std::string text =
      "typedef struct /*#tp_node@*/ { UINT32 one:1 /*#pos:1@*/; UINT32 pid:13 /*#pos:2@*/;"
      " UINT32 rest:18; UINT16 sym /*#pos:3@*/; UINT16 spare; UINT32 whole /*#pos:4@*/;"
      " UINT16 label[4] /*#type:string|pos:5@*/; } TP;\n"
      "typedef struct /*#sat_node@*/ { UINT32 sat_id /*#pos:1@*/; } SAT;\n"
      "typedef struct /*#prog_node@*/ { UINT32 p /*#pos:1@*/; } PROG;\n"
      "typedef struct /*#def_prog_node@*/ { UINT32 q; } DEF;\n";
  RecordTemplate tmpl;
  testing::RecordingPrompter prompter;
  EXPECT_TRUE(ParseTemplateText(text, tmpl, prompter));
  return tmpl;
}

TEST(ColumnRange, AValueMustFitTheBitsOfItsColumn) {
  const RecordTemplate tmpl = WidthsTemplate();
  struct Case {
    const char* column;
    std::int64_t value;
    const char* refusal;  // nullptr: it fits
  };
  // 13 bits hold 0..8191, so 8192 and -1 are refused. A 16-bit column tops out at 65535. The
  // 32-bit column allows 2147483647 and refuses one more. "SYM" finds the sym column despite its
  // case.
  const Case cases[] = {
      {"one", 1, nullptr},
      {"one", 2, "One: [0,  1]"},
      {"pid", 8191, nullptr},
      {"pid", 8192, "One: [0,  8191]"},
      {"pid", -1, "One: [0,  8191]"},
      {"sym", 65535, nullptr},
      {"SYM", 70000, "One: [0,  65535]"},
      {"whole", 2147483647, nullptr},
      {"whole", 2147483648, "One: [0,  2147483647]"},
      {"label", 99999, nullptr},    // text, not a number
      {"missing", 99999, nullptr},  // the template has no such column
  };
  for (const Case& c : cases) {
    // The label "One" and the number 3 come back unchanged in every refusal.
    const auto refusal = CheckColumnRange(tmpl, NodeKind::Transponder, c.column, c.value, "One", 3);
    if (c.refusal == nullptr) {
      EXPECT_FALSE(refusal) << c.column << " " << c.value;
    } else {
      EXPECT_EQ(refusal.value_or(FormMessage{}), (FormMessage{c.refusal, 3}))
          << c.column << " " << c.value;
    }
  }
}

}  // namespace
}  // namespace kestravin
