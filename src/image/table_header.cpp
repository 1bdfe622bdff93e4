/*
 * Reads, finds and writes the header of one named table: a four-byte tag, a four-byte name, an
 * option byte, a length byte and that many extra bytes, a 16-bit count N, N signed 32-bit offsets
 * and a 32-bit end marker, all little-endian. FindTableHeader scans downward for the tag followed
 * by the name. ParseTableHeader checks that match again and reads the rest through a ByteReader,
 * failing on any field that runs past the region. WriteTableHeader lays the fields out in the same
 * order and length that TableHeaderSize gives.
 */
#include "image/table_header.hpp"

#include <algorithm>

#include "image/buffer_alloc.hpp"
#include "support/byte_order.hpp"
#include "support/byte_reader.hpp"

namespace kestravin {
namespace {

constexpr std::size_t kNameSize = 4;
// The 16 fixed bytes are 4 tag + 4 name + 1 option + 1 extra length + 2 count + 4 marker.
constexpr std::size_t kFixedBytes = 16;  // tag, name, option, L, N, end marker

bool Matches(std::span<const std::uint8_t> bytes, std::string_view text) {
  return std::equal(text.begin(), text.end(), bytes.begin(),
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

bool HasTagAndName(std::span<const std::uint8_t> region, std::size_t at, std::string_view name) {
  const std::size_t need = kTableTag.size() + name.size();
  // Testing at > size first keeps size - at from wrapping; for example, size 10 and at 4 leave 6
  // bytes, short of the 8 needed.
  if (at > region.size() || region.size() - at < need) return false;
  return Matches(region.subspan(at, kTableTag.size()), kTableTag) &&
         Matches(region.subspan(at + kTableTag.size(), name.size()), name);
}

bool ReadByte(ByteReader& in, std::uint8_t& out) {
  std::span<const std::uint8_t> b;
  if (!in.ReadBytes(1, b)) return false;
  out = b[0];
  return true;
}

bool ReadOffsets(ByteReader& in, std::size_t n, std::vector<std::int32_t>& out) {
  // Dividing Remaining by 4, instead of multiplying n by 4, cannot overflow, and with the room
  // checked first every ReadLe32 below has its four bytes.
  if (in.Remaining() / 4 < n || !TryAssign(out, n, std::int32_t{0})) return false;
  for (auto& offset : out) {
    std::uint32_t raw = 0;
    in.ReadLe32(raw);
    // The raw bits are kept, so 0xFFFFFFFF becomes -1.
    offset = static_cast<std::int32_t>(raw);
  }
  return true;
}

}  // namespace

std::string_view TableName(NodeKind kind) {
  switch (kind) {
    case NodeKind::Transponder:
      return "TT01";
    case NodeKind::Satellite:
      return "ST01";
    case NodeKind::Service:
      return "PT01";
    case NodeKind::DefaultService:
      break;
  }
  // DefaultService and any other value get an empty name, which ParseTableHeader and
  // WriteTableHeader reject because it is not four bytes long.
  return {};
}

std::size_t TableHeaderSize(std::size_t extraBytes, std::size_t offsets) {
  // For example, 3 extra bytes and 2 offsets give 16 + 3 + 8 = 27 bytes.
  return kFixedBytes + extraBytes + 4 * offsets;
}

std::optional<std::size_t> FindTableHeader(std::span<const std::uint8_t> region,
                                           std::int64_t highest, std::int64_t lowest,
                                           std::string_view name) {
  // A negative lowest is clamped so that h is never cast from a negative value; a highest past the
  // region only costs misses, because HasTagAndName rejects positions that do not fit.
  lowest = std::max<std::int64_t>(lowest, 0);
  for (std::int64_t h = highest; h >= lowest; --h) {
    if (HasTagAndName(region, static_cast<std::size_t>(h), name)) {
      return static_cast<std::size_t>(h);
    }
  }
  return std::nullopt;
}

std::optional<TableHeader> ParseTableHeader(std::span<const std::uint8_t> region, std::size_t at,
                                            std::string_view name) {
  // The name must be exactly four bytes, because the reader below skips kNameSize bytes and not
  // name.size().
  if (name.size() != kNameSize || !HasTagAndName(region, at, name)) return std::nullopt;
  ByteReader in(region.subspan(at + kTableTag.size() + kNameSize));
  TableHeader table;
  std::uint8_t extraLength = 0;
  std::span<const std::uint8_t> extra;
  std::uint16_t n = 0;
  if (!ReadByte(in, table.option) || !ReadByte(in, extraLength) ||
      !in.ReadBytes(extraLength, extra) || !in.ReadLe16(n) || n > kMaxTableRecords) {
    return std::nullopt;
  }
  // The extra bytes are copied so that the header owns them apart from `region`.
  table.extra.assign(extra.begin(), extra.end());
  std::uint32_t marker = 0;
  if (!ReadOffsets(in, n, table.offsets) || !in.ReadLe32(marker) || marker != kTableEndMarker) {
    return std::nullopt;
  }
  return table;
}

bool WriteTableHeader(std::span<std::uint8_t> out, std::string_view name, std::uint8_t option,
                      std::span<const std::uint8_t> extra, std::span<const std::int32_t> offsets) {
  // The extra length is stored in a single byte, which caps it at 255.
  if (name.size() != kNameSize || extra.size() > 255 || offsets.size() > kMaxTableRecords) {
    return false;
  }
  // Every check comes before the first store, so a refused call leaves `out` untouched.
  if (out.size() < TableHeaderSize(extra.size(), offsets.size())) return false;
  std::uint8_t* p = out.data();
  p = std::copy(kTableTag.begin(), kTableTag.end(), p);
  p = std::copy(name.begin(), name.end(), p);
  *p++ = option;
  *p++ = static_cast<std::uint8_t>(extra.size());
  p = std::copy(extra.begin(), extra.end(), p);
  StoreLe16(p, static_cast<std::uint16_t>(offsets.size()));
  p += 2;
  for (std::int32_t offset : offsets) {
    StoreLe32(p, static_cast<std::uint32_t>(offset));
    p += 4;
  }
  StoreLe32(p, kTableEndMarker);
  return true;
}

}  // namespace kestravin
