/*
 * Table-driven tests check which flash images the chunk-chain walker accepts, using images built
 * by FlashImageBuilder. For each case the walker's return count and the offsets passed to its
 * visitor are compared with fixed values. A failed walk returns 0 but still reports every chunk
 * visited before the failure. The same walker is then run on a file path. Other tests cover
 * ScanChunkChain, FindVisitedChunk and FindUserDbRegion, which turn a scan into the location and
 * size of the user-database region.
 */
#include "image/chunk_chain.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/image_builder.hpp"
#include "support/temp_dir.hpp"

namespace kestravin {
namespace {

using testing::Chunk;
using testing::ChunkCrc;
using testing::FlashImageBuilder;

// Gives a payload that is not all one value. Byte i is the low eight bits of i * 13 + 5, so index
// 20 gives 265, stored as 9.
std::vector<std::uint8_t> Filler(std::size_t n) {
  std::vector<std::uint8_t> out(n);
  for (std::size_t i = 0; i < n; ++i)
    out[i] = static_cast<std::uint8_t>(i * 13 + 5);
  return out;
}

// Holds the walker's return value and the offsets the visitor saw, in visit order.
struct Walked {
  int count = 0;
  std::vector<std::size_t> offsets;
};

// The count comes from the return value, and the offsets come only from the callback. A rejected
// walk can therefore show count 0 with offsets still recorded.
Walked Walk(const std::vector<std::uint8_t>& image) {
  Walked w;
  w.count = WalkChunkChain(
      image, [&w](std::size_t offset, const ChunkHeader&) { w.offsets.push_back(offset); });
  return w;
}

// The image is built by a function, so each run of a case gets fresh bytes.
struct WalkCase {
  const char* name;
  std::function<std::vector<std::uint8_t>()> image;
  int count;
  std::vector<std::size_t> visited;
};

// A 128-byte header is the least any image needs, so 127 bytes give nothing. A CRC whose length
// reaches past the file rejects the chunk before its visit. A last chunk whose next offset points
// past the file is visited, and then the walk fails. In these cases every accepted later id has
// its top two bytes summing to 0xFF. The first id is never checked.
const WalkCase kWalkCases[] = {
    {"FileOf127Bytes", [] { return std::vector<std::uint8_t>(127, 0); }, 0, {}},
    {"OneChunkWithCorrectCrc",
     [] { return FlashImageBuilder().Add(Chunk(0x12345678, Filler(40))).Build().bytes; },
     1,
     {0}},
    {"HeaderOnlyChunk", [] { return FlashImageBuilder().Add(Chunk(7)).Build().bytes; }, 1, {0}},
    {"WrongCrc",
     [] {
       // A bad checksum rejects even the first chunk, and no visit happens, so the checksum is
       // tested before the visitor runs.
       return FlashImageBuilder().Add(Chunk(1, Filler(40)).WithCrc(ChunkCrc::Wrong)).Build().bytes;
     },
     0,
     {}},
    {"CrcCoverageRunsPastTheFile",
     [] { return FlashImageBuilder().Add(Chunk(1, Filler(40)).WithLength(169)).Build().bytes; },
     0,
     {}},
    {"NoCrcChunkIsNotRead",
     [] {
       // With no CRC the length is never used to read bytes, so a length far past the file still
       // lets the chunk be visited and counted.
       return FlashImageBuilder()
           .Add(Chunk(1).WithCrc(ChunkCrc::NoCrc).WithLength(0xFFFFFF00u))
           .Build()
           .bytes;
     },
     1,
     {0}},
    {"FirstIdIsNotChecked",
     [] { return FlashImageBuilder().Add(Chunk(0xDEADBEEF)).Add(Chunk(0x10EF0000)).Build().bytes; },
     2,
     {0, 0x100}},
    {"DefaultDatabaseAsSecondChunk",
     [] { return FlashImageBuilder().Add(Chunk(0x01FE0100)).Add(Chunk(0x03FC0100)).Build().bytes; },
     2,
     {0, 0x100}},
    {"SecondIdBytesAddingTo254",
     [] { return FlashImageBuilder().Add(Chunk(0x01FE0100)).Add(Chunk(0x03FB0100)).Build().bytes; },
     0,
     {0}},
    {"ThirdChunkIdChecked",
     [] {
       // The third id's top bytes sum to 0x100, not 0xFF. The walk stops after two visits, and the
       // return is 0.
       return FlashImageBuilder()
           .Add(Chunk(0x01FE0100))
           .Add(Chunk(0x03FC0100))
           .Add(Chunk(0x04FC0100))
           .Build()
           .bytes;
     },
     0,
     {0, 0x100}},
    {"NextOfTheLargestSlot",
     [] {
       // 0x200000 is the highest next offset accepted. The builder places the second chunk there,
       // which is why it is visited at that offset.
       return FlashImageBuilder()
           .Add(Chunk(1).WithNext(0x200000))
           .Add(Chunk(0x04FB0100))
           .Build()
           .bytes;
     },
     2,
     {0, 0x200000}},
    {"NextAboveTheLargestSlot",
     [] {
       // One past the limit rejects the first chunk before its visit, so the offset list stays
       // empty.
       return FlashImageBuilder()
           .Add(Chunk(1).WithNext(0x200001))
           .Add(Chunk(0x04FB0100))
           .Build()
           .bytes;
     },
     0,
     {}},
    {"LengthFillingTheSlot",  // 128 + 128 bytes: length 0xF0 is next - 16
     [] {
       return FlashImageBuilder().Add(Chunk(1, Filler(128))).Add(Chunk(0x04FB0100)).Build().bytes;
     },
     2,
     {0, 0x100}},
    {"LengthOneOverTheSlot",
     [] {
       // NoCrc is set so that only the length bound, not a checksum, can be what rejects this
       // chunk. Nothing is visited.
       return FlashImageBuilder()
           .Add(Chunk(1, Filler(128)).WithLength(0xF1).WithCrc(ChunkCrc::NoCrc))
           .Add(Chunk(0x04FB0100))
           .Build()
           .bytes;
     },
     0,
     {}},
    {"NextBelow16WrapsTheLengthRule",  // the walk then lands on this chunk's own bytes
     [] {
       // Below 16 the next - 16 bound wraps around, so a length of 0x1000 passes. The first chunk
       // is visited, and the walk fails at offset 8.
       return FlashImageBuilder()
           .Add(Chunk(1, Filler(64)).WithNext(8).WithLength(0x1000).WithCrc(ChunkCrc::NoCrc))
           .Build()
           .bytes;
     },
     0,
     {0}},
    {"NextChunkEndsExactlyAtTheFileEnd",
     [] { return FlashImageBuilder().Add(Chunk(1)).Add(Chunk(0x04FB0100)).Build().bytes; },
     2,
     {0, 0x100}},
    {"NextChunkStartsLessThanAHeaderBeforeTheEnd",
     [] {
       // A header-only first chunk links to 0x100, so the second header would need bytes up to
       // 0x180.
       auto bytes = FlashImageBuilder().Add(Chunk(1)).Add(Chunk(0x04FB0100)).Build().bytes;
       // Cutting to 0x100 + 127 leaves the second header one byte short. The first chunk is
       // visited, and the walk then fails.
       bytes.resize(0x100 + 127);
       return bytes;
     },
     0,
     {0}},
    {"LastChunkNotMarked",
     [] { return FlashImageBuilder().Add(Chunk(1).WithNext(0x100)).Build().bytes; },
     0,
     {0}},
};

// Lets gtest print a failing case by its name rather than by its stored function.
void PrintTo(const WalkCase& c, std::ostream* os) {
  *os << c.name;
}

class ChunkWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(ChunkWalk, CountsAndVisits) {
  const WalkCase& c = GetParam();
  const Walked w = Walk(c.image());
  EXPECT_EQ(w.count, c.count);
  EXPECT_EQ(w.offsets, c.visited);
}

// Each test is named from its case name, so names must be unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(ChunkRules, ChunkWalk, ::testing::ValuesIn(kWalkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// This overload takes a path, reads the whole file, and gives each header's name to the visitor in
// chain order.
TEST(ChunkWalkFile, ReadsTheFileWhole) {
  testing::TempDir dir;
  const auto image = FlashImageBuilder()
                         .Add(Chunk(0x01FE0100, Filler(300)).WithName("loader"))
                         .Add(Chunk(0x03FC0100, Filler(50)).WithName("defaultdb"))
                         .Build();
  std::vector<std::string> names;
  const int count =
      WalkChunkChain(dir.Write("flash.bin", image.bytes),
                     [&names](std::size_t, const ChunkHeader& h) { names.push_back(h.name); });
  EXPECT_EQ(count, 2);
  EXPECT_EQ(names, (std::vector<std::string>{"loader", "defaultdb"}));
}

// A file that cannot be read gives 0 and never calls the visitor.
TEST(ChunkWalkFile, MissingFileGivesNoVisit) {
  testing::TempDir dir;
  bool visited = false;
  EXPECT_EQ(WalkChunkChain(dir.File("absent.bin"),
                           [&](std::size_t, const ChunkHeader&) { visited = true; }),
            0);
  EXPECT_FALSE(visited);
}

// The user region is expected at the user chunk's offset plus 0x60080, with the 256-byte size of
// the bytes supplied. The 0x42 byte checks that the offset lands on the region's first byte.
TEST(ChunkScan, TypicalImageGivesBothDatabases) {
  std::vector<std::uint8_t> region(256, 0xFF);
  region[0] = 0x42;
  const auto image = testing::BuildTypicalImage(region);

  const ChunkChainScan scan = ScanChunkChain(image.bytes);
  EXPECT_EQ(scan.count, 3);
  const auto def = FindVisitedChunk(scan, kDefaultDbChunkId);
  ASSERT_TRUE(def.has_value());
  EXPECT_EQ(def->offset, image.defaultOffset);
  const auto user = FindUserDbRegion(scan, image.bytes.size());
  ASSERT_TRUE(user.has_value());
  EXPECT_EQ(user->offset, image.userOffset + 0x60080);
  EXPECT_EQ(user->size, 256u);
  EXPECT_EQ(image.bytes[user->offset], 0x42);
}

// A user-database chunk at 0x100 without a checksum, so its length can say anything.
ChunkChainScan UserChunkOfLength(std::uint32_t length) {
  // A header-only first chunk makes the builder put the user chunk at 0x100.
  const auto image = FlashImageBuilder()
                         .Add(Chunk(0x01FE0100))
                         .Add(Chunk(kUserDbChunkId).WithLength(length).WithCrc(ChunkCrc::NoCrc))
                         .Build();
  return ScanChunkChain(image.bytes);
}

// The region always starts 0x60080 past the user chunk, at 0x60180. Its size is the chunk length
// minus 0x5FFF0 minus the 128-byte header, and it must fit inside imageSize.
TEST(ChunkScan, UserDatabaseRegionFromTheChunkLength) {
  struct Case {
    std::uint32_t length;
    std::size_t imageSize;
    std::optional<std::size_t> size;
  };
  const std::size_t start = 0x100 + 0x60080;
  for (const Case& c : {
           // Length 0x5FFF0 + 128 + 1000 gives 1000 bytes, ending exactly at start + 1000. One
           // byte less of image gives none. Exactly 0x5FFF0 is the special case: it gives 0x80000
           // even with an image of only 0x200 bytes.
           Case{0x5FFF0 + 128 + 1000, start + 1000, 1000},
           Case{0x5FFF0 + 128 + 1000, start + 999, std::nullopt},  // past the image
           Case{0x5FFF0 + 128, start, 0}, Case{0x5FFF0 + 127, start, std::nullopt},  // underflows
           Case{0x10, start, std::nullopt},
           Case{0x5FFF0, 0x200, 0x80000},  // an area size of 0 stands for 0x80000
       }) {
    const auto region = FindUserDbRegion(UserChunkOfLength(c.length), c.imageSize);
    // On a mismatch the failing case's length is printed in hex.
    ASSERT_EQ(region.has_value(), c.size.has_value()) << std::hex << c.length;
    if (region) {
      EXPECT_EQ(region->offset, start);
      EXPECT_EQ(region->size, *c.size);
    }
  }
}

// With no user chunk the region falls back to offset 128 with size 0x80000.
TEST(ChunkScan, OnlyTheDefaultDatabaseGivesTheFallbackRegion) {
  const auto image = FlashImageBuilder().Add(Chunk(1)).Add(Chunk(kDefaultDbChunkId)).Build();
  const auto region = FindUserDbRegion(ScanChunkChain(image.bytes), image.bytes.size());
  ASSERT_TRUE(region.has_value());
  EXPECT_EQ(region->offset, 128u);
  EXPECT_EQ(region->size, 0x80000u);
}

// With neither database chunk present, no region is returned.
TEST(ChunkScan, NoDatabaseChunkGivesNoRegion) {
  const auto image = FlashImageBuilder().Add(Chunk(1)).Add(Chunk(0x10EF0000)).Build();
  EXPECT_FALSE(FindUserDbRegion(ScanChunkChain(image.bytes), image.bytes.size()).has_value());
}

// The user chunk's next offset points to the very end of the file, so the walk fails after three
// visits. FindUserDbRegion still finds the region through the visited list, although the count is
// 0.
TEST(ChunkScan, ChunksVisitedBeforeABrokenLinkStillCount) {
  const std::vector<std::uint8_t> region(64, 0xFF);
  // The user chunk points to a next chunk at the very end of the file.
  const auto image = FlashImageBuilder()
                         .Add(Chunk(0x01FE0100))
                         .Add(Chunk(kDefaultDbChunkId))
                         .Add(testing::UserDbChunk(region).WithNext(128 + 0x60000 + 64))
                         .Build();

  const ChunkChainScan scan = ScanChunkChain(image.bytes);
  EXPECT_EQ(scan.count, 0);
  ASSERT_EQ(scan.visited.size(), 3u);
  const auto user = FindUserDbRegion(scan, image.bytes.size());
  ASSERT_TRUE(user.has_value());
  EXPECT_EQ(user->offset, image.offsets[2] + 0x60080);
  EXPECT_EQ(user->size, 64u);
}

}  // namespace
}  // namespace kestravin
