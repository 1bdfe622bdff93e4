// What the edit dialogs share: their choice tables, the reading of typed values with the
// toolkit's own complaints, and the message that keeps a dialog open.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestravin {

// The satellite and transponder dialogs make a new item or change an existing one.
enum class EditMode { Add = 0, Edit = 1 };

// One row of a drop-down list: the stored value and the text shown.
struct ComboRow {
  std::int32_t value;
  std::string_view text;
};
using ComboTable = std::span<const ComboRow>;

// The row that carries `value`, or -1.
int RowOfValue(ComboTable table, std::int32_t value);
// The row whose text matches without regard to case, or -1.
int RowOfText(ComboTable table, std::string_view text);

inline constexpr std::string_view kEnterInteger = "Please enter an integer.";
inline constexpr std::string_view kEnterPositiveInteger = "Please enter a positive integer.";
inline constexpr std::string_view kEnterNumber = "Please enter a number.";
// "Please enter no more than N characters."
std::string TooManyCharacters(int limit);

// "FIELD holds a control character (0xNN); it cannot be stored." for the first byte below
// 0x20 or 0x7F in a text value; nothing when there is none. A NUL would cut the name in the
// record, and the others show as nothing on the receiver.
std::optional<std::string> ControlCharacterIn(std::string_view text, std::string_view field);

// A box's text as the toolkit reads it: blanks around it allowed, nothing else.
std::optional<std::int32_t> ReadInteger(std::string_view text);
std::optional<std::uint32_t> ReadUnsigned(std::string_view text);
std::optional<double> ReadReal(std::string_view text);

// A refusal of OK: the text to show and the box to put the focus into (-1: leave it).
struct FormMessage {
  std::string text;
  int focus = -1;

  bool operator==(const FormMessage&) const = default;
};

}  // namespace kestravin
