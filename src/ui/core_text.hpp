// The core's English texts in the user's language: the editor shows every text that comes
// from the core through these, with the translations of the context "core".
#pragma once

#include <QString>

#include <string_view>

namespace kestravin {

// A whole message: looked up as it is, else matched against the patterns of the core's table
// (support/message_table.hpp), which translate its words and keep its names and numbers.
QString CoreText(std::string_view english);

// A single word or label (a column, a choice, a cell), looked up as it is and nothing more:
// for texts that are shown often and are never composed.
QString CoreWord(std::string_view english);

}  // namespace kestravin
