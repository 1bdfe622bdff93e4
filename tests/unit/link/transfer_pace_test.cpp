/*
 * Checks three pieces of transfer bookkeeping. The first is the pace and time-left text worked out
 * from bytes moved, bytes announced and seconds elapsed. The second is the time estimate for
 * downloading the chosen database chunks, with optional backup and verification passes at a given
 * baud rate. The third is the backup file name built from a broken-down time.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "image/chunk_header.hpp"
#include "link/backup_name.hpp"
#include "link/transfer_pace.hpp"
#include "support/image_builder.hpp"

namespace kestravin {
namespace {

using testing::Chunk;
using testing::FlashImageBuilder;

TEST(StepPace, RateAndTimeLeftFromTheBytesSoFar) {
  // Worked case: 11264 bytes in one second is 11 KiB/s. That leaves 65 × 11264 bytes to go, which
  // takes 65 s and is shown as 1:05.
  const struct {
    std::uint64_t bytes, total;
    double elapsed;
    std::string text;
  } cases[] = {
      {0, 4096, 1.0, "0 B/s, --:-- left"},                // nothing moved yet: no guess
      {1000, 4096, 0.0, "0 B/s, --:-- left"},             // no time measured yet
      {500, 1500, 1.0, "500 B/s, 0:02 left"},             // below a KiB: whole bytes
      {11264, 11264 * 66, 1.0, "11.0 KiB/s, 1:05 left"},  // minutes and seconds
      {2048, 1024, 1.0, "2.0 KiB/s, --:-- left"},  // more than announced: no time left guessed
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PaceText(PaceOf(c.bytes, c.total, c.elapsed)), c.text) << c.bytes << "/" << c.total;
  }
}

TEST(DownloadEstimate, CountsTheChosenChunksAndAWholeFlashPerDump) {
  const std::vector<std::uint8_t> file =
      FlashImageBuilder()
          .Add(Chunk(0x01FE0100, std::vector<std::uint8_t>(0x300, 1)).WithName("maincode"))
          .Add(Chunk(kDefaultDbChunkId, std::vector<std::uint8_t>(0x100, 2)).WithName("defaultdb"))
          .Add(Chunk(kUserDbChunkId, std::vector<std::uint8_t>(0x80, 3)).WithName("userdb"))
          .Build()
          .bytes;
  // A chunk's length counts its 0x70 bytes of names after the header; 16 header bytes go too.
  const std::uint64_t defaultSent = 0x100 + 0x70 + 16;
  // With these sizes, defaultdb sends 0x100 + 0x70 + 16 = 384 bytes and userdb sends 0x80 + 0x70 +
  // 16 = 256 bytes.
  const std::uint64_t userSent = 0x80 + 0x70 + 16;
  const DownloadEstimate alone = EstimateDownload(file, {true, false}, false, false, 115200);
  EXPECT_EQ(alone.sentBytes, defaultSent);
  EXPECT_EQ(alone.backupBytes + alone.verifyBytes, 0u);
  // Seconds are bytes times 11 bits over the baud rate, here 384 × 11 / 115200 ≈ 0.0367 s.
  EXPECT_DOUBLE_EQ(alone.seconds, static_cast<double>(defaultSent) * 11.0 / 115200.0);

  const DownloadEstimate both = EstimateDownload(file, {true, true}, true, true, 9600);
  EXPECT_EQ(both.sentBytes, defaultSent + userSent);
  // With both flags set, backup and verification each count the whole flash file, so the estimate
  // adds the file twice.
  EXPECT_EQ(both.backupBytes, file.size());
  EXPECT_EQ(both.verifyBytes, file.size());
  EXPECT_DOUBLE_EQ(both.seconds,
                   static_cast<double>(2 * file.size() + defaultSent + userSent) * 11.0 / 9600.0);
  const std::string text = EstimateText(both, 9600);
  EXPECT_NE(text.find(" at 9600 baud (backup "), std::string::npos) << text;
  EXPECT_NE(text.find(", verification "), std::string::npos) << text;
  // Without a backup pass, the estimate text leaves the backup part out entirely.
  EXPECT_EQ(EstimateText(alone, 115200).find("backup"), std::string::npos);
}

TEST(BackupFileName, NamesTheMomentWithZeroPaddedFields) {
  std::tm when{};
  when.tm_year = 2024 - 1900;
  // tm_mon counts from 0, so 0 is January, and tm_year counts from 1900. Together these give
  // 20240105 in the name.
  when.tm_mon = 0;
  when.tm_mday = 5;
  when.tm_hour = 7;
  when.tm_min = 3;
  when.tm_sec = 9;
  EXPECT_EQ(BackupFileName(when), "receiver-20240105-070309.bin");
}

}  // namespace
}  // namespace kestravin
