#include "support/crc32.hpp"

#include <isa-l/crc.h>

namespace kestravin {
namespace {

constexpr std::uint32_t kPoly = 0x04C11DB7u;

}  // namespace

std::uint32_t Crc32BitwiseUpdate(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
  for (std::uint8_t b : bytes) {
    crc ^= static_cast<std::uint32_t>(b) << 24;
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x80000000u) ? (crc << 1) ^ kPoly : crc << 1;
    }
  }
  return crc;
}

// ISA-L's crc32_ieee is the same polynomial, most significant bit first, folded with carry-less
// multiplies where the CPU has them; it inverts the register on the way in and out, so the
// register is handed over inverted and taken back inverted.
std::uint32_t Crc32Update(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return crc;
  return ~crc32_ieee(~crc, bytes.data(), bytes.size());
}

}  // namespace kestravin
