// The default database: the receiver's factory channel list as a tree of satellites, their
// transponders and their services, in a flash image's default-database chunk or in a
// `*.ddf` / `*.df2` file. All numbers are 16-bit little-endian; a `*.df2` starts with the
// magic 0xEFFE, version 2 and the service total, and puts each service's order number in
// front of its record.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "database/channel_database.hpp"

namespace kestravin {

inline constexpr std::uint16_t kDefaultDbMagic = 0xEFFE;
inline constexpr std::uint16_t kDefaultDbVersion = 2;
// A default-database file is the area behind a 128-byte header space of this buffer.
inline constexpr std::size_t kDefaultDbBufferSize = 0x2FF80;

// Writes the navigator's satellites, transponders and services into `chunk`: 128 bytes of
// header space, whose length and crc are stamped at the end, followed by the output area,
// which is zeroed first. A `*.df2` when `db.view.withoutOrder` is false, a `*.ddf` otherwise. A
// database larger than the area fails, after saying how large it is (DoesNotFitMessage), and
// leaves the header unstamped; a database is never saved cut short. On any other failure
// "Generate Default DataBase failed" has been shown.
bool GenerateDefaultDatabase(ChannelDatabase& db, std::span<std::uint8_t> chunk);

// "The DATABASE database needs 0xN bytes; its area holds 0xM."
std::string DoesNotFitMessage(std::string_view database, std::size_t needed, std::size_t room);

// Adds the satellites, transponders and services of a default database to `db` and its
// navigator, sets `withoutOrder` from the stream, and selects "All Services". False when the
// stream is malformed, its counts run past its bytes, or a node cannot be added.
bool LoadDefaultDatabase(ChannelDatabase& db, std::span<const std::uint8_t> bytes);

// True when the default database in `bytes` is a `*.df2`: it starts with the magic, and its
// services carry order numbers.
bool HasOrderNumbers(std::span<const std::uint8_t> bytes);

}  // namespace kestravin
