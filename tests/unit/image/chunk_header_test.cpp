/*
 * Tests check how 128-byte chunk headers decode and encode. The first 16 bytes hold four
 * big-endian 32-bit numbers: id, length, next and crc. Text fields start at 16, 32 and 48, with
 * the rest area at 64. Decoding and re-encoding must give back the same bytes. The generated
 * default-database header is pinned byte for byte. StampGeneratedDefaultDb rewrites only the
 * length and checksum words, and it refuses any count that would reach past the chunk.
 */
#include "image/chunk_header.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/byte_order.hpp"
#include "support/crc32.hpp"

namespace kestravin {
namespace {

// Builds a zeroed buffer, header-sized unless told otherwise, and copies each text to its offset
// without adding a NUL.
std::vector<std::uint8_t> Bytes(std::initializer_list<std::pair<std::size_t, std::string_view>> at,
                                std::size_t size = kChunkHeaderSize) {
  std::vector<std::uint8_t> out(size, 0);
  for (const auto& [offset, text] : at)
    std::copy(text.begin(), text.end(), out.begin() + offset);
  return out;
}

TEST(ChunkHeader, DecodesBigEndianNumbersAndTexts) {
  // A 16-byte name has no room for its NUL and is taken whole.
  auto bytes = Bytes({{16, "ABCDEFGHIJKLMNOP"}, {32, "v2"}, {48, "2024-1-2"}, {64, "rest"}});
  // Read big-endian, these give id 0x04FB0100, length 0x00010203 and next 0x00200000, the same
  // limit the walk tests accept. The last four bytes are the no-CRC marker.
  const std::uint8_t numbers[16] = {0x04, 0xFB, 0x01, 0x00, 0x00, 0x01, 0x02, 0x03,
                                    0x00, 0x20, 0x00, 0x00, 0x4E, 0x43, 0x52, 0x43};
  std::copy(std::begin(numbers), std::end(numbers), bytes.begin());

  const auto h = DecodeChunkHeader(bytes);
  ASSERT_TRUE(h.has_value());
  EXPECT_EQ(h->id, kUserDbChunkId);
  EXPECT_EQ(h->length, 0x00010203u);
  EXPECT_EQ(h->next, kMaxChunkNext);
  EXPECT_EQ(h->crc, kNoCrcMarker);
  EXPECT_EQ(h->name, "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(h->text2, "v2");
  EXPECT_EQ(h->text3, "2024-1-2");
  EXPECT_EQ(h->rest[0], 'r');
  // Re-encoding the decoded header must rebuild every byte, including the name field that has no
  // terminator and the rest area.
  const auto encoded = EncodeChunkHeader(*h);
  EXPECT_EQ(std::vector<std::uint8_t>(encoded.begin(), encoded.end()), bytes);
}

// One byte short of a header gives no value rather than a partial decode.
TEST(ChunkHeader, NeedsAWholeHeader) {
  EXPECT_FALSE(DecodeChunkHeader(std::vector<std::uint8_t>(127, 0)).has_value());
}

TEST(ChunkHeader, EditorsDefaultDatabaseHeaderBytes) {
  auto expected = Bytes({{16, "defaultdb"}, {32, "1.0.0"}, {48, "2005-8-11"}, {64, "Dunmarrow"}});
  const std::uint8_t numbers[16] = {0x03, 0xFC, 0x01, 0x00, 0x00, 0x01, 0x52, 0x02,
                                    0x00, 0x01, 0xFF, 0x80, 0x47, 0x41, 0x94, 0x29};
  std::copy(std::begin(numbers), std::end(numbers), expected.begin());

  const auto encoded = EncodeChunkHeader(GeneratedDefaultDbHeader());
  EXPECT_EQ(std::vector<std::uint8_t>(encoded.begin(), encoded.end()), expected);
}

// The stamped length is 112 header bytes from offset 16 up to 128, plus 10 generated bytes, giving
// 122. The checksum covers bytes 16 to 137, so the trailing 0xEE bytes are outside it.
TEST(ChunkHeader, StampCoversHeaderTextsAndGeneratedBytes) {
  std::vector<std::uint8_t> chunk(kChunkHeaderSize + 40, 0xEE);
  const auto header = EncodeChunkHeader(GeneratedDefaultDbHeader());
  std::copy(header.begin(), header.end(), chunk.begin());
  for (std::size_t i = 0; i < 10; ++i)
    chunk[kChunkHeaderSize + i] = static_cast<std::uint8_t>(i);

  ASSERT_TRUE(StampGeneratedDefaultDb(chunk, 10));

  EXPECT_EQ(LoadBe32(chunk.data() + 4), 122u);
  const std::span<const std::uint8_t> covered(chunk.data() + 16, 122);
  EXPECT_EQ(LoadBe32(chunk.data() + 12), Crc32Mpeg2(covered));
  EXPECT_EQ(chunk[0], 0x03);  // id and next untouched
  EXPECT_EQ(LoadBe32(chunk.data() + 8), 0x0001FF80u);
}

// A stamp needs 128 + generated <= chunk size. For a 200-byte chunk, 72 fits and 73 does not.
// Below 128 bytes nothing is stamped, and a refused stamp leaves every byte as it was.
TEST(ChunkHeader, StampRefusesBytesOutsideTheChunk) {
  struct Case {
    std::size_t chunkSize;
    std::size_t generated;
    bool stamped;
  };
  for (const Case& c : {Case{128, 0, true}, Case{200, 72, true}, Case{200, 73, false},
                        Case{127, 0, false}, Case{0, 0, false}}) {
    std::vector<std::uint8_t> chunk(c.chunkSize, 0xAB);
    const std::vector<std::uint8_t> before = chunk;
    EXPECT_EQ(StampGeneratedDefaultDb(chunk, c.generated), c.stamped)
        << c.chunkSize << " " << c.generated;
    if (!c.stamped) {
      EXPECT_EQ(chunk, before);
    }
  }
}

}  // namespace
}  // namespace kestravin
