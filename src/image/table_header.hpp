// One table header of a user-database region: "DB@T", the table name, an option byte, extra
// bytes, N record offsets and an end marker, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "template/record_template.hpp"

namespace kestravin {

inline constexpr std::string_view kTableTag = "DB@T";
inline constexpr std::uint32_t kTableEndMarker = 0x12345678u;
// Slot counts are signed 16-bit, so a table lists at most this many records.
inline constexpr std::size_t kMaxTableRecords = 32767;

struct TableHeader {
  std::uint8_t option = 0;          // meaning unknown; kept as read
  std::vector<std::uint8_t> extra;  // at most 255 bytes; kept as read
  std::vector<std::int32_t> offsets;
};

// The name of the table of a node kind 0..2: "TT01", "ST01", "PT01"; empty for another kind.
std::string_view TableName(NodeKind kind);

// Bytes a header occupies: 16 + extra + 4 per offset.
std::size_t TableHeaderSize(std::size_t extraBytes, std::size_t offsets);

// The highest h in [lowest, highest] where "DB@T" and `name` start inside `region`.
std::optional<std::size_t> FindTableHeader(std::span<const std::uint8_t> region,
                                           std::int64_t highest, std::int64_t lowest,
                                           std::string_view name);

// The header at `at`; nothing when it is bad: another tag or name, more than 32767 offsets,
// bytes past the end of `region`, or an end marker other than 0x12345678.
std::optional<TableHeader> ParseTableHeader(std::span<const std::uint8_t> region, std::size_t at,
                                            std::string_view name);

// Writes the header into `out`, which must hold TableHeaderSize bytes; false, and nothing
// written, when it does not or when the extra bytes or offsets are too many to encode.
bool WriteTableHeader(std::span<std::uint8_t> out, std::string_view name, std::uint8_t option,
                      std::span<const std::uint8_t> extra, std::span<const std::int32_t> offsets);

}  // namespace kestravin
