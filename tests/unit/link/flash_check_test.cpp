// The read-back's comparison: a chunk of the dump against the chunk of the file it came from.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "image/chunk_header.hpp"
#include "link/flash_check.hpp"
#include "support/byte_order.hpp"
#include "support/image_builder.hpp"

namespace kestravin {
namespace {

using testing::Chunk;
using testing::FlashImageBuilder;
using Bytes = std::vector<std::uint8_t>;

// code at 0 (next 0x400), default database at 0x400 (next 0x200), user database at 0x600.
Bytes Image() {
  return FlashImageBuilder()
      .Add(Chunk(0x01FE0100, Bytes(0x300, 1)))
      .Add(Chunk(kDefaultDbChunkId, Bytes(0x100, 2)))
      .Add(Chunk(kUserDbChunkId, Bytes(0x80, 3)))
      .Build()
      .bytes;
}

TEST(FirstMismatch, FindsTheFirstWrongByteOfTheChosenChunks) {
  const Bytes file = Image();
  FileChunkTable table = ReadFileChunkTable(file);
  // Both databases are chosen, so the code chunk is never compared and a change inside it goes
  // unreported.
  SelectChunks(table, {true, true});
  // Offsets are absolute positions in the dump. A changed crc field counts as a mismatch, but a
  // changed next does not. A dump that ends early reports where it ends, and a chunk whose id is
  // gone reports no offset.
  const struct {
    const char* name;
    std::function<void(Bytes&)> change;
    std::optional<ChunkMismatch> expected;
  } cases[] = {
      {"as sent", [](Bytes&) {}, std::nullopt},
      {"a byte of the user database", [](Bytes& d) { d[0x600 + 0x90] ^= 1; },
       ChunkMismatch{kUserDbChunkId, 0x690}},
      {"its crc field", [](Bytes& d) { d[0x400 + 12] ^= 1; },
       ChunkMismatch{kDefaultDbChunkId, 0x40C}},
      {"the code chunk, which was not sent", [](Bytes& d) { d[0x200] ^= 1; }, std::nullopt},
      {"a next laid out anew", [](Bytes& d) { StoreBe32(d.data() + 0x600 + 8, 0x1000); },
       std::nullopt},
      {"the dump cut inside the user database", [](Bytes& d) { d.resize(0x600 + 0xC0); },
       ChunkMismatch{kUserDbChunkId, 0x6C0}},
      {"no user database", [](Bytes& d) { StoreBe32(d.data() + 0x600, 0x12345678); },
       ChunkMismatch{kUserDbChunkId, std::nullopt}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case changes its own copy of the file, which stands for what was read back.
    Bytes dump = file;
    c.change(dump);
    const auto found = FirstMismatch(file, table, dump);
    ASSERT_EQ(found.has_value(), c.expected.has_value());
    if (!found) continue;
    EXPECT_EQ(found->id, c.expected->id);
    EXPECT_EQ(found->offset, c.expected->offset);
  }
}

// The last extension gives way to .verify.bin, or .verify.bin is added when there is none. A dot
// in a folder name or the leading dot of a hidden file is not taken as an extension.
TEST(VerifyDumpPath, ReplacesTheExtensionBesideTheFile) {
  EXPECT_EQ(VerifyDumpPath("/tmp/lineup.bin"), "/tmp/lineup.verify.bin");
  EXPECT_EQ(VerifyDumpPath("/tmp/v1.2/lineup"), "/tmp/v1.2/lineup.verify.bin");
  EXPECT_EQ(VerifyDumpPath("/tmp/.hidden"), "/tmp/.hidden.verify.bin");
}

}  // namespace
}  // namespace kestravin
