/*
 * Tests the planning of a download. ReadFileChunkTable reads the upgrade file's chain,
 * SelectChunks marks the chosen database chunks, BuildPlan matches them to the chunks the receiver
 * reports, and PlanFits checks the result against the flash size. A plan entry either moves a
 * chunk the receiver already holds or transfers one from the file. The tests trace the slot sizes
 * and totals that follow from this.
 */
#include <gtest/gtest.h>

#include <vector>

#include "image/chunk_header.hpp"
#include "link/download_plan.hpp"
#include "support/image_builder.hpp"

namespace kestravin {
namespace {

using testing::Chunk;
using testing::FlashImageBuilder;

// code at 0 (next 0x400), default database at 0x400 (next 0x200), user database at 0x600.
std::vector<std::uint8_t> UpgradeFile() {
  return FlashImageBuilder()
      .Add(Chunk(0x01FE0100, std::vector<std::uint8_t>(0x300, 1)).WithName("maincode"))
      .Add(Chunk(kDefaultDbChunkId, std::vector<std::uint8_t>(0x100, 2)).WithName("defaultdb"))
      .Add(Chunk(kUserDbChunkId, std::vector<std::uint8_t>(0x80, 3)).WithName("userdb"))
      .Build()
      .bytes;
}

// Builds a receiver with flash type 3, 0x100000 bytes of flash and one chunk per id, so it takes
// at most four ids. Each chunk takes its length and next from the tables by position, and the last
// chunk's next is 0, the end of the chain.
StbInfo Receiver(std::vector<std::uint32_t> ids) {
  StbInfo info;
  info.flashType = 3;
  info.flashSize = 0x100000;
  const std::uint32_t lengths[] = {0xFFF0, 0x2000, 0x5000, 0x700};
  const std::uint32_t nexts[] = {0x10000, 0x3000, 0x8000, 0x1000};
  for (std::size_t k = 0; k < ids.size(); ++k) {
    const bool last = k + 1 == ids.size();
    info.chunks.push_back({ids[k], lengths[k], last ? 0u : nexts[k], 0, "", "", ""});
  }
  return info;
}

TEST(FileChunkTable, ListsTheChainWithTheFirstChunkStandingForAllCode) {
  const FileChunkTable table = ReadFileChunkTable(UpgradeFile());
  EXPECT_EQ(table.problem, FileTableProblem::None);
  EXPECT_EQ(table.scanCount, 3);
  ASSERT_EQ(table.entries.size(), 3u);
  EXPECT_EQ(table.entries[0].name, "allcode");
  EXPECT_EQ(table.entries[0].offset, 0x400u) << "the offset of the file's second chunk";
  // From the second chunk to the end of the next-to-last one: 0x400 + 0x170 + 128 - 0x400.
  EXPECT_EQ(table.entries[0].length, 0x1F0u);
  // The first entry takes the code chunk's next, 0x400, while its offset is that of the file's
  // second chunk.
  EXPECT_EQ(table.entries[0].next, 0x400u);
  EXPECT_EQ(table.entries[1].name, "defaultdb");
  EXPECT_EQ(table.entries[1].offset, 0x400u);
  EXPECT_EQ(table.entries[1].length, 0x170u);
  EXPECT_EQ(table.entries[1].next, 0x200u);
  EXPECT_EQ(table.entries[2].offset, 0x600u);
  EXPECT_EQ(table.entries[2].next, 0u);
}

TEST(FileChunkTable, AnInvalidChainOrMoreThanSixteenChunksLeaveItEmpty) {
  auto broken = UpgradeFile();
  broken[0x400 + 1] = 0xFB;  // 0x03 + 0xFB is not 255
  const FileChunkTable invalid = ReadFileChunkTable(broken);
  EXPECT_EQ(invalid.problem, FileTableProblem::InvalidChain);
  EXPECT_TRUE(invalid.entries.empty());

  for (const std::size_t count : {16u, 17u}) {
    FlashImageBuilder builder;
    builder.Add(Chunk(0x01FE0100));
    for (std::size_t i = 1; i < count; ++i)
      builder.Add(Chunk(0x05FA0100));
    const FileChunkTable table = ReadFileChunkTable(builder.Build().bytes);
    EXPECT_EQ(table.problem,
              count == 16 ? FileTableProblem::None : FileTableProblem::TooManyChunks);
    EXPECT_EQ(table.entries.size(), count == 16 ? 16u : 0u);
  }
}

TEST(FileChunkTable, TheBoxesSelectTheDatabaseChunksAfterTheFirst) {
  FileChunkTable table = ReadFileChunkTable(UpgradeFile());
  const struct {
    ChunkChoice choice;
    std::vector<bool> selected;
  } cases[] = {{{true, false}, {false, true, false}},
               {{false, true}, {false, false, true}},
               {{true, true}, {false, true, true}},
               {{false, false}, {false, false, false}}};
  for (const auto& c : cases) {
    // Each call sets every entry anew rather than adding to the previous choice, so the fourth
    // case clears what the third selected. The first flag picks the default database, the second
    // the user database, and the first entry is never picked.
    SelectChunks(table, c.choice);
    std::vector<bool> selected;
    for (const auto& e : table.entries)
      selected.push_back(e.selected);
    EXPECT_EQ(selected, c.selected);
  }
}

TEST(DownloadPlan, MovesTheReceiversChunksAndTransfersTheChosenOne) {
  FileChunkTable table = ReadFileChunkTable(UpgradeFile());
  SelectChunks(table, {true, false});
  const StbInfo info = Receiver({0x01FE0100, kDefaultDbChunkId, kUserDbChunkId});
  const DownloadPlan plan = BuildPlan(table, info);
  ASSERT_EQ(plan.entries.size(), 3u);
  EXPECT_EQ(plan.entries[0].kind, PlanKind::Move);
  // The receiver's first chunk is moved with its own slot, 0x10000, and the file's default
  // database replaces the receiver's. The user database, last on the receiver, is moved with slot
  // 0.
  EXPECT_EQ(plan.entries[0].slotSize, 0x10000u);
  EXPECT_EQ(plan.entries[1].kind, PlanKind::Transfer);
  EXPECT_EQ(plan.entries[1].index, 1u);
  EXPECT_EQ(plan.entries[1].slotSize, 0x200u) << "the file chunk's own slot";
  EXPECT_EQ(plan.entries[2].kind, PlanKind::Move);
  EXPECT_EQ(plan.entries[2].index, 2u);
  EXPECT_EQ(plan.entries[2].slotSize, 0u);
  EXPECT_TRUE(plan.missing.empty());
  // The last slot is 0: the chunk's own bytes (length + 16) count instead.
  EXPECT_EQ(plan.layoutTotal, 0x200u + 0x5000u + 16u);
  // Only chunks after the first count here: the transferred database's length 0x170 plus 16, and
  // the moved user database's 0x5000 plus 16.
  EXPECT_EQ(plan.transferTotal, 0x170u + 16u + 0x5000u + 16u);
}

TEST(DownloadPlan, MustFitTheFlashToTheByte) {
  FileChunkTable table = ReadFileChunkTable(UpgradeFile());
  SelectChunks(table, {true, true});
  StbInfo info = Receiver({0x01FE0100, kDefaultDbChunkId, kUserDbChunkId});
  const DownloadPlan plan = BuildPlan(table, info);
  // With both databases chosen, the total is the default database's slot 0x200 plus the user
  // database, which is last and so counts its length, 0x70 + 0x80, plus 16.
  EXPECT_EQ(plan.layoutTotal, 0x200u + 0x70u + 0x80u + 16u);
  // The receiver's first slot lies outside layoutTotal. The plan fits at exactly 0x10000 plus the
  // total, and one byte less fails.
  info.flashSize = static_cast<std::uint32_t>(0x10000 + plan.layoutTotal);
  EXPECT_TRUE(PlanFits(plan, info));
  info.flashSize -= 1;
  EXPECT_FALSE(PlanFits(plan, info));
}

TEST(DownloadPlan, ChosenChunksTheReceiverHasNoPlaceForAreMissing) {
  FileChunkTable table = ReadFileChunkTable(UpgradeFile());
  SelectChunks(table, {true, true});
  const DownloadPlan noUser = BuildPlan(table, Receiver({0x01FE0100, kDefaultDbChunkId}));
  // missing holds file entry indexes: the user database, entry 2, has no chunk on this receiver to
  // replace.
  EXPECT_EQ(noUser.missing, std::vector<std::size_t>{2});
  // The receiver's first chunk is never replaced, whatever its id.
  const DownloadPlan firstOnly = BuildPlan(table, Receiver({kDefaultDbChunkId, kUserDbChunkId}));
  EXPECT_EQ(firstOnly.missing, std::vector<std::size_t>{1});
}

}  // namespace
}  // namespace kestravin
