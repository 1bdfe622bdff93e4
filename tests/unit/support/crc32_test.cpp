/*
 * Checks the CRC-32/MPEG-2 routines: the result against known check values, the table form against
 * the bit-serial form and against itself fed in pieces, and the big-endian byte order in which a
 * CRC is stored.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string_view>
#include <vector>

#include "support/byte_order.hpp"
#include "support/crc32.hpp"

namespace kestravin {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Crc32, MatchesTheMpeg2CheckValues) {
  // Empty input leaves the initial value 0xFFFFFFFF as is, since MPEG-2 applies no final
  // inversion.
  EXPECT_EQ(Crc32Mpeg2({}), 0xFFFFFFFFu);
  EXPECT_EQ(Crc32Mpeg2(Bytes("123456789")), 0x0376E6E7u);
  EXPECT_EQ(Crc32Mpeg2(Bytes("abc")), 0x9B73448Cu);
}

// The fast form, fed whole or in pieces of any size, equals the bit-serial form.
TEST(Crc32, PiecesAndTheBitSerialFormAgree) {
  std::vector<std::uint8_t> data(5000);
  std::iota(data.begin(), data.end(), 7);
  const std::uint32_t whole = Crc32Mpeg2(data);
  EXPECT_EQ(whole, Crc32BitwiseUpdate(kCrc32Init, data));
  // The piece sizes include single bytes, odd sizes, sizes on both sides of 16 and 64, and ones
  // that leave a short last piece.
  for (std::size_t piece : {1u, 3u, 8u, 15u, 16u, 63u, 64u, 1024u, 4999u}) {
    std::uint32_t crc = kCrc32Init;
    for (std::size_t at = 0; at < data.size(); at += piece) {
      crc = Crc32Update(crc, std::span(data).subspan(at, std::min(piece, data.size() - at)));
    }
    EXPECT_EQ(crc, whole) << piece;
  }
}

TEST(Crc32, AStoredBigEndianCrcMatchesItsValue) {
  const std::uint8_t stored[] = {0x03, 0x76, 0xE6, 0xE7};
  EXPECT_EQ(LoadBe32(stored), Crc32Mpeg2(Bytes("123456789")));
  std::uint8_t out[4];
  StoreBe32(out, 0x0376E6E7u);
  EXPECT_TRUE(std::equal(std::begin(out), std::end(out), std::begin(stored)));
}

}  // namespace
}  // namespace kestravin
