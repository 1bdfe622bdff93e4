// CRC-32/MPEG-2: poly 0x04C11DB7, most significant bit first, no reflection, no final xor.
// Every computation starts from kCrc32Init; the result is the register as it stands.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace kestravin {

inline constexpr std::uint32_t kCrc32Init = 0xFFFFFFFFu;

// The one process-wide table; entry i is the register after shifting i << 24 eight times.
const std::array<std::uint32_t, 256>& Crc32Table();

// Builds the table if it is not built yet. Building is idempotent and thread-safe.
void Crc32BuildTable();

// Bit-serial form, used to derive the table.
std::uint32_t Crc32BitwiseUpdate(std::uint32_t crc, std::span<const std::uint8_t> bytes);

// Table-driven form: feed bytes in order, in as many pieces as convenient.
std::uint32_t Crc32Update(std::uint32_t crc, std::span<const std::uint8_t> bytes);

// The checksum of a whole buffer: Crc32Update from kCrc32Init.
inline std::uint32_t Crc32Mpeg2(std::span<const std::uint8_t> bytes) {
  return Crc32Update(kCrc32Init, bytes);
}

}  // namespace kestravin
