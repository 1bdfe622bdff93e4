#include "template/field_codec.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "support/byte_order.hpp"
#include "support/utf.hpp"
#include "template/parse_number.hpp"

namespace kestravin {
namespace {

// The editor shows at most 63 characters of any string field.
constexpr std::size_t kMaxStringChars = 63;

bool Addressable(const FieldDef& f) {
  return f.wordIndex >= 0 && f.bitOffset >= 0 && f.bitOffset <= 31 && f.unitWidth > 0 &&
         f.totalWidth >= 0 && f.valueKind >= 0 && f.valueKind <= 2;
}

ValueKind KindOf(const FieldDef& f) {
  return static_cast<ValueKind>(f.valueKind);
}

bool Holds(std::span<const std::uint8_t> record, ByteRange r) {
  return r.begin >= 0 && r.begin <= r.end && r.end <= static_cast<std::int64_t>(record.size());
}

// The bytes of one array element, or nothing when the index is outside the array.
std::optional<ByteRange> ElementBytes(const FieldDef& f, int element) {
  const std::int64_t count = f.totalWidth / f.unitWidth;
  if (element < 0 || element >= count) return std::nullopt;
  const std::int64_t begin =
      4LL * f.wordIndex + f.bitOffset / 8 + static_cast<std::int64_t>(element) * f.unitWidth / 8;
  return ByteRange{begin, begin + f.unitWidth / 8};
}

// The part of a Number's word that lies inside the record: a record whose size is not a
// multiple of four ends inside its last word.
template <typename Byte>
std::span<Byte> WordIn(const FieldDef& f, std::span<Byte> rec) {
  const auto begin = static_cast<std::size_t>(4LL * f.wordIndex);
  return rec.subspan(begin, std::min<std::size_t>(4, rec.size() - begin));
}

// Bytes past the record's end read as zero.
std::uint32_t LoadWord(std::span<const std::uint8_t> word) {
  if (word.size() == 4) return LoadLe32(word.data());
  std::array<std::uint8_t, 4> bytes{};
  std::copy(word.begin(), word.end(), bytes.begin());
  return LoadLe32(bytes.data());
}

// Only the bytes inside the record are written.
void StoreWord(std::span<std::uint8_t> word, std::uint32_t value) {
  if (word.size() == 4) {
    StoreLe32(word.data(), value);
    return;
  }
  std::array<std::uint8_t, 4> bytes{};
  StoreLe32(bytes.data(), value);
  std::copy_n(bytes.begin(), word.size(), word.begin());
}

std::int32_t NumberIn(const FieldDef& f, std::span<const std::uint8_t> rec) {
  std::uint32_t v = LoadWord(WordIn(f, rec)) >> f.bitOffset;
  if (f.unitWidth < 32) v &= (1u << f.unitWidth) - 1u;
  return static_cast<std::int32_t>(v);
}

std::optional<std::string> DecodeNumber(const FieldDef& f, std::span<const std::uint8_t> rec) {
  return std::to_string(NumberIn(f, rec));
}

void EncodeNumber(const FieldDef& f, std::span<std::uint8_t> rec, std::int32_t value) {
  const std::span<std::uint8_t> word = WordIn(f, rec);
  const auto v = static_cast<std::uint32_t>(value);
  if (f.unitWidth >= 32) {
    StoreWord(word, v);
    return;
  }
  const std::uint32_t mask = (1u << f.unitWidth) - 1u;
  const std::uint32_t old = LoadWord(word);
  StoreWord(word, (old & ~(mask << f.bitOffset)) | ((v & mask) << f.bitOffset));
}

std::optional<std::string> DecodeElement(const FieldDef& f, std::span<const std::uint8_t> rec,
                                         int element) {
  const std::optional<ByteRange> r = ElementBytes(f, element);
  if (!r || !Holds(rec, *r)) return std::nullopt;
  const std::uint8_t* p = rec.data() + r->begin;
  switch (f.unitWidth) {
    case 8:
      return std::to_string(static_cast<std::int8_t>(p[0]));
    case 16:
      return std::to_string(static_cast<std::int16_t>(LoadLe16(p)));
    case 32:
      return std::to_string(static_cast<std::int32_t>(LoadLe32(p)));
    default:
      return std::string();  // other element widths have no text form
  }
}

bool EncodeElement(const FieldDef& f, std::span<std::uint8_t> rec, int element,
                   std::int32_t value) {
  const std::optional<ByteRange> r = ElementBytes(f, element);
  if (!r || !Holds(rec, *r)) return false;
  std::uint8_t* p = rec.data() + r->begin;
  const auto v = static_cast<std::uint32_t>(value);
  switch (f.unitWidth) {
    case 8:
      p[0] = static_cast<std::uint8_t>(v);
      break;
    case 16:
      StoreLe16(p, static_cast<std::uint16_t>(v));
      break;
    case 32:
      StoreLe32(p, v);
      break;
    default:
      break;  // other element widths are not written
  }
  return true;
}

std::string DecodeString(const FieldDef& f, std::span<const std::uint8_t> field) {
  std::u16string units;
  for (std::size_t i = 0; i + 1 < field.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(LoadBe16(field.data() + i));
    if (unit == 0) break;
    units += unit;
  }
  const std::size_t limit = std::min<std::size_t>(kMaxStringChars, f.totalWidth / 16);
  return Utf16ToUtf8(units, limit);
}

void EncodeString(const FieldDef& f, std::span<std::uint8_t> field, std::string_view text) {
  std::fill(field.begin(), field.end(), 0);
  const std::int64_t room = f.totalWidth / 16 - 1;  // one zero unit always ends the text
  if (room <= 0) return;
  const std::u16string units = Utf8ToUtf16(text, static_cast<std::size_t>(room));
  for (std::size_t i = 0; i < units.size(); ++i) {
    StoreBe16(field.data() + 2 * i, static_cast<std::uint16_t>(units[i]));
  }
}

// The units of a String field as its text keeps them, stored into another String as that text
// would be: cut to the room of `to` when `cut`, the rest zero. The count stored; nothing, and
// nothing stored, when either field cannot be reached, when a unit read is half of a surrogate
// pair (the text decides those) or, without `cut`, when `to` cannot hold them all. A unit that
// is no half of a pair comes back from the text as it went in, so its bytes are copied.
std::optional<std::size_t> CopyPlainUnits(const FieldDef& from,
                                          std::span<const std::uint8_t> record, const FieldDef& to,
                                          std::span<std::uint8_t> out, bool cut) {
  const std::optional<ByteRange> r = FieldBytes(from);
  const std::optional<ByteRange> w = FieldBytes(to);
  if (!r || !w || !Holds(record, *r) || !Holds(out, *w)) return std::nullopt;
  const std::uint8_t* source = record.data() + r->begin;
  const std::size_t limit =
      std::min<std::size_t>({kMaxStringChars, static_cast<std::size_t>(from.totalWidth / 16),
                             static_cast<std::size_t>(r->end - r->begin) / 2});
  std::size_t count = 0;
  for (; count < limit; ++count) {
    const std::uint16_t unit = LoadBe16(source + 2 * count);
    if (unit == 0) break;
    if (unit >= 0xD800 && unit <= 0xDFFF) return std::nullopt;
  }
  const auto room = static_cast<std::size_t>(std::max<std::int64_t>(to.totalWidth / 16 - 1, 0));
  if (count > room) {
    if (!cut) return std::nullopt;
    count = room;
  }
  // Moved rather than copied: the two fields may share a buffer.
  std::uint8_t* target = out.data() + w->begin;
  std::memmove(target, source, 2 * count);
  std::fill(target + 2 * count, out.data() + w->end, std::uint8_t{0});
  return count;
}

}  // namespace

std::optional<ByteRange> FieldBytes(const FieldDef& f) {
  if (!Addressable(f)) return std::nullopt;
  const std::int64_t word = 4LL * f.wordIndex;
  switch (KindOf(f)) {
    case ValueKind::Number: {
      // The bytes its bits lie in; a whole-word field takes all four.
      const std::int64_t bits = std::min<std::int64_t>(f.bitOffset + f.unitWidth, 32);
      return ByteRange{word + f.bitOffset / 8, word + (bits + 7) / 8};
    }
    case ValueKind::Array:
      return ByteRange{word + f.bitOffset / 8, word + f.bitOffset / 8 + f.totalWidth / 8};
    case ValueKind::String:
      return ByteRange{word + (f.bitOffset + 7) / 8,
                       word + (f.bitOffset + 7) / 8 + f.totalWidth / 8};
  }
  return std::nullopt;
}

std::optional<std::string> DecodeField(const FieldDef& f, std::span<const std::uint8_t> record,
                                       int element, bool whole_array) {
  const std::optional<ByteRange> r = FieldBytes(f);
  if (!r || !Holds(record, *r)) return std::nullopt;
  const auto field = record.subspan(static_cast<std::size_t>(r->begin),
                                    static_cast<std::size_t>(r->end - r->begin));
  switch (KindOf(f)) {
    case ValueKind::Number:
      return DecodeNumber(f, record);
    case ValueKind::String:
      return DecodeString(f, field);
    case ValueKind::Array:
      if (!whole_array) return DecodeElement(f, record, element);
      return std::string(field.begin(), field.end()) + '\0';
  }
  return std::nullopt;
}

bool EncodeField(const FieldDef& f, std::span<std::uint8_t> record, std::string_view text,
                 int element, bool whole_array) {
  const std::optional<ByteRange> r = FieldBytes(f);
  if (!r || !Holds(record, *r)) return false;
  const auto field = record.subspan(static_cast<std::size_t>(r->begin),
                                    static_cast<std::size_t>(r->end - r->begin));
  switch (KindOf(f)) {
    case ValueKind::Number:
      EncodeNumber(f, record, ParseNumber(text));
      return true;
    case ValueKind::String:
      EncodeString(f, field, text);
      return true;
    case ValueKind::Array:
      if (!whole_array) return EncodeElement(f, record, element, ParseNumber(text));
      std::fill(field.begin(), field.end(), 0);
      std::copy_n(text.begin(), std::min(text.size(), field.size()), field.begin());
      return true;
  }
  return false;
}

bool EncodeNumberField(const FieldDef& field, std::span<std::uint8_t> record, std::int32_t value) {
  if (KindOf(field) != ValueKind::Number) {
    return EncodeField(field, record, std::to_string(value), 0, false);
  }
  const std::optional<ByteRange> r = FieldBytes(field);
  if (!r || !Holds(record, *r)) return false;
  EncodeNumber(field, record, std::max(value, 0));
  return true;
}

bool CopyFieldValue(const FieldDef& from, std::span<const std::uint8_t> record, const FieldDef& to,
                    std::span<std::uint8_t> out) {
  if (KindOf(from) == ValueKind::String && KindOf(to) == ValueKind::String) {
    if (CopyPlainUnits(from, record, to, out, true)) return true;
  }
  if (KindOf(from) != ValueKind::Number || KindOf(to) != ValueKind::Number) {
    const std::optional<std::string> text = DecodeField(from, record, 0, true);
    if (text) EncodeField(to, out, *text, 0, true);
    return text.has_value();
  }
  const std::optional<std::int32_t> value = DecodeNumberField(from, record);
  if (value) EncodeNumberField(to, out, *value);
  return value.has_value();
}

std::optional<std::size_t> CopyFittingString(const FieldDef& from,
                                             std::span<const std::uint8_t> record,
                                             const FieldDef& to, std::span<std::uint8_t> out) {
  if (KindOf(from) != ValueKind::String || KindOf(to) != ValueKind::String) return std::nullopt;
  return CopyPlainUnits(from, record, to, out, false);
}

FieldCopy::FieldCopy(const FieldDef& from, const FieldDef& to) : from_(&from), to_(&to) {
  // A whole word stored from a bit offset keeps no offset: that one goes the long way.
  words_ = KindOf(from) == ValueKind::Number && KindOf(to) == ValueKind::Number &&
           FieldBytes(from) && FieldBytes(to) && (to.unitWidth < 32 || to.bitOffset == 0);
  if (!words_) return;
  fromWord_ = static_cast<std::size_t>(from.wordIndex) * 4;
  toWord_ = static_cast<std::size_t>(to.wordIndex) * 4;
  fromShift_ = static_cast<std::uint32_t>(from.bitOffset);
  toShift_ = static_cast<std::uint32_t>(to.bitOffset);
  fromMask_ = from.unitWidth < 32 ? (1u << from.unitWidth) - 1u : ~0u;
  toMask_ = to.unitWidth < 32 ? (1u << to.unitWidth) - 1u : ~0u;
}

std::optional<std::int32_t> DecodeNumberField(const FieldDef& field,
                                              std::span<const std::uint8_t> record) {
  const std::optional<ByteRange> r = FieldBytes(field);
  if (KindOf(field) != ValueKind::Number || !r || !Holds(record, *r)) return std::nullopt;
  return NumberIn(field, record);
}

}  // namespace kestravin
