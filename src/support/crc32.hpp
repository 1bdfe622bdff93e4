// CRC-32/MPEG-2: poly 0x04C11DB7, most significant bit first, no reflection, no final xor.
// Every computation starts from kCrc32Init; the result is the register as it stands.
#pragma once

#include <cstdint>
#include <span>

namespace kestravin {

inline constexpr std::uint32_t kCrc32Init = 0xFFFFFFFFu;

// Bit-serial form: the reference the fast form is held to.
std::uint32_t Crc32BitwiseUpdate(std::uint32_t crc, std::span<const std::uint8_t> bytes);

// The fast form: feed bytes in order, in as many pieces as convenient.
std::uint32_t Crc32Update(std::uint32_t crc, std::span<const std::uint8_t> bytes);

// The checksum of a whole buffer: Crc32Update from kCrc32Init.
inline std::uint32_t Crc32Mpeg2(std::span<const std::uint8_t> bytes) {
  return Crc32Update(kCrc32Init, bytes);
}

}  // namespace kestravin
