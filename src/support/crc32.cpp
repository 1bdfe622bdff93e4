#include "support/crc32.hpp"

#include <cstddef>

namespace kestravin {
namespace {

constexpr std::uint32_t kPoly = 0x04C11DB7u;

// Eight tables for slicing eight bytes per step; table 0 is the classic byte table and the
// others extend it by one zero byte each. The result equals the byte-at-a-time form.
struct Crc32Tables {
  std::array<std::array<std::uint32_t, 256>, 8> t{};

  Crc32Tables() {
    const std::uint8_t zero = 0;
    for (std::uint32_t i = 0; i < 256; ++i) {
      t[0][i] = Crc32BitwiseUpdate(i << 24, std::span(&zero, 1));
    }
    for (std::size_t k = 1; k < 8; ++k) {
      for (std::uint32_t i = 0; i < 256; ++i) {
        const std::uint32_t prev = t[k - 1][i];
        t[k][i] = (prev << 8) ^ t[0][prev >> 24];
      }
    }
  }
};

const Crc32Tables& Tables() {
  static const Crc32Tables tables;
  return tables;
}

}  // namespace

const std::array<std::uint32_t, 256>& Crc32Table() {
  return Tables().t[0];
}

void Crc32BuildTable() {
  (void)Tables();
}

std::uint32_t Crc32BitwiseUpdate(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
  for (std::uint8_t b : bytes) {
    crc ^= static_cast<std::uint32_t>(b) << 24;
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x80000000u) ? (crc << 1) ^ kPoly : crc << 1;
    }
  }
  return crc;
}

std::uint32_t Crc32Update(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
  const auto& t = Tables().t;
  const std::uint8_t* p = bytes.data();
  std::size_t n = bytes.size();
  while (n >= 8) {
    const std::uint32_t hi =
        crc ^ ((static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
               (static_cast<std::uint32_t>(p[2]) << 8) | p[3]);
    crc = t[7][hi >> 24] ^ t[6][(hi >> 16) & 0xFF] ^ t[5][(hi >> 8) & 0xFF] ^ t[4][hi & 0xFF] ^
          t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    p += 8;
    n -= 8;
  }
  for (; n > 0; --n, ++p) {
    crc = (crc << 8) ^ t[0][(crc >> 24) ^ *p];
  }
  return crc;
}

}  // namespace kestravin
