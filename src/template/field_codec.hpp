// How one field's value sits in a record's bytes, and its text form.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "support/byte_order.hpp"
#include "template/record_template.hpp"

namespace kestravin {

// Bytes [begin, end) of a record that a field touches.
struct ByteRange {
  std::int64_t begin = 0;
  std::int64_t end = 0;
};

// The bytes of the whole field, or nothing for a field whose placement cannot be addressed.
std::optional<ByteRange> FieldBytes(const FieldDef& field);

// The text form of a field: a Number in decimal, an Array element in signed decimal (or, with
// whole_array, the array's raw bytes followed by a zero byte), a String as UTF-8. Nothing
// when the field is unusable, the element does not exist, or the record is too short.
std::optional<std::string> DecodeField(const FieldDef& field, std::span<const std::uint8_t> record,
                                       int element, bool whole_array);

// The value of a Number field without its text form, for reading many records quickly; nothing
// for another kind of field or a record too short.
std::optional<std::int32_t> DecodeNumberField(const FieldDef& field,
                                              std::span<const std::uint8_t> record);

// Stores a text value: a Number or Array element read with ParseNumber, a String encoded,
// or with whole_array the raw bytes of an Array. False when nothing could be stored.
bool EncodeField(const FieldDef& field, std::span<std::uint8_t> record, std::string_view text,
                 int element, bool whole_array);

// What EncodeField stores for the decimal text of `value`: that text's sign is no digit, so a
// negative value stores 0. False when nothing could be stored.
bool EncodeNumberField(const FieldDef& field, std::span<std::uint8_t> record, std::int32_t value);

// Stores into `to` what EncodeField(to, out, text, 0, true) stores for the text that
// DecodeField(from, record, 0, true) gives, a Number going to a Number without its text. False
// when `from` could not be read.
bool CopyFieldValue(const FieldDef& from, std::span<const std::uint8_t> record, const FieldDef& to,
                    std::span<std::uint8_t> out);

// CopyFieldValue between two Strings when the text keeps the units as they are and `to` holds
// every character: the count copied. Nothing, and nothing stored, otherwise.
std::optional<std::size_t> CopyFittingString(const FieldDef& from,
                                             std::span<const std::uint8_t> record,
                                             const FieldDef& to, std::span<std::uint8_t> out);

// CopyFieldValue planned once for many records of the same two layouts: two Numbers whose
// words lie inside both records go word to word. Defined here so that the word path is
// inlined into the loops over records.
class FieldCopy {
 public:
  FieldCopy(const FieldDef& from, const FieldDef& to);
  bool operator()(std::span<const std::uint8_t> record, std::span<std::uint8_t> out) const {
    if (!words_) return CopyFieldValue(*from_, record, *to_, out);
    std::int32_t value = 0;
    if (!Read(record, value)) return false;
    Store(out, value);
    return true;
  }
  // Between two Numbers: DecodeNumberField of `from` into `value`, false when it gives nothing,
  // and EncodeNumberField into `to`. A flag and a plain number rather than an optional: the
  // loops over records stall on reading an optional back from the stack.
  bool Read(std::span<const std::uint8_t> record, std::int32_t& value) const {
    if (words_ && record.size() >= fromWord_ + 4) {
      value = static_cast<std::int32_t>((LoadLe32(record.data() + fromWord_) >> fromShift_) &
                                        fromMask_);
      return true;
    }
    const std::optional<std::int32_t> decoded = DecodeNumberField(*from_, record);
    if (decoded) value = *decoded;
    return decoded.has_value();
  }
  bool Store(std::span<std::uint8_t> out, std::int32_t value) const {
    if (!words_ || out.size() < toWord_ + 4) return EncodeNumberField(*to_, out, value);
    // As its text would: a negative value stores 0.
    const auto bits = static_cast<std::uint32_t>(value < 0 ? 0 : value);
    const std::uint32_t old = LoadLe32(out.data() + toWord_);
    const std::uint32_t placed = toMask_ << toShift_;
    StoreLe32(out.data() + toWord_, (old & ~placed) | ((bits & toMask_) << toShift_));
    return true;
  }

 private:
  const FieldDef* from_;
  const FieldDef* to_;
  bool words_ = false;
  std::size_t fromWord_ = 0;  // byte offsets of the words
  std::size_t toWord_ = 0;
  std::uint32_t fromShift_ = 0;  // the fields' bit offsets inside their words
  std::uint32_t toShift_ = 0;
  std::uint32_t fromMask_ = 0;  // of the value, before it is shifted into place
  std::uint32_t toMask_ = 0;
};

}  // namespace kestravin
