/*
 * Checks that ByteReader reads little-endian 16- and 32-bit values in order, and that a read
 * needing more bytes than remain fails without consuming any, so a smaller read can still succeed.
 */
#include <gtest/gtest.h>

#include "support/byte_reader.hpp"

namespace kestravin {
namespace {

TEST(ByteReader, ReadsLittleEndianAndNeverPastTheEnd) {
  const std::uint8_t bytes[] = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xAA};
  ByteReader in(bytes);
  std::uint16_t a = 0;
  std::uint32_t b = 0;
  ASSERT_TRUE(in.ReadLe16(a));
  ASSERT_TRUE(in.ReadLe32(b));
  EXPECT_EQ(a, 0x1234);
  EXPECT_EQ(b, 0x12345678u);
  EXPECT_FALSE(in.ReadLe16(a));  // one byte left: nothing consumed
  EXPECT_EQ(in.Remaining(), 1u);
  std::span<const std::uint8_t> rest;
  EXPECT_FALSE(in.ReadBytes(2, rest));
  ASSERT_TRUE(in.ReadBytes(1, rest));
  EXPECT_EQ(rest[0], 0xAA);
  EXPECT_TRUE(in.AtEnd());
}

}  // namespace
}  // namespace kestravin
