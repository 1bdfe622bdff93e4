/*
 * Checks that RunDownload refuses a faulty upgrade request before the receiver hears a byte. Each
 * case pairs a file and a choice of database chunks with the one message the prompter must show.
 * For each case, a fresh pseudo-terminal peer listens until the line stays quiet, and it must have
 * heard nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "image/chunk_header.hpp"
#include "link/cancel_token.hpp"
#include "link/download_job.hpp"
#include "support/image_builder.hpp"
#include "support/recording_prompter.hpp"
#include "support/temp_dir.hpp"
#include "unit/link/pty_peer.hpp"

namespace kestravin {
namespace {

using namespace std::chrono_literals;
using testing::Chunk;
using testing::FlashImageBuilder;

// A code chunk of 0x300 bytes and a default database of 0x100 bytes, with no user database, so
// choosing the user database fails on this file.
std::vector<std::uint8_t> CodeAndDefaultDb() {
  return FlashImageBuilder()
      .Add(Chunk(0x01FE0100, std::vector<std::uint8_t>(0x300, 1)))
      .Add(Chunk(kDefaultDbChunkId, std::vector<std::uint8_t>(0x100, 2)))
      .Build()
      .bytes;
}

// Whatever is wrong with the upgrade file is said before the receiver hears a byte.
TEST(DownloadJob, AFileThatCannotBeSentIsRefusedBeforeAnythingIsSent) {
  testing::TempDir dir;
  auto broken = CodeAndDefaultDb();
  broken[0x400] = 0x02;  // 0x02 + 0xFC is not 255
  // Without a checksum, the last chunk's length is not held to the file's size.
  const auto unchecked =
      FlashImageBuilder()
          .Add(Chunk(0x01FE0100))
          .Add(Chunk(kDefaultDbChunkId).WithLength(0x100000).WithCrc(testing::ChunkCrc::NoCrc))
          .Build()
          .bytes;
  // One code chunk followed by sixteen default databases makes seventeen chunks in all, one over
  // the limit the message names.
  FlashImageBuilder many;
  for (int i = 0; i < 17; ++i)
    many.Add(Chunk(i == 0 ? 0x01FE0100u : kDefaultDbChunkId));
  const struct {
    std::string path;
    ChunkChoice chunks;
    std::string message;
  } cases[] = {
      {"", {true, false}, "Please enter file!"},
      {dir.File("missing.bin"), {true, false}, "Can not open file!"},
      {dir.Write("broken.bin", broken),
       {true, false},
       "The upgrade file is not a valid chunk chain!"},
      {dir.Write("many.bin", many.Build().bytes),
       {true, false},
       "The upgrade file has more than 16 chunks!"},
      {dir.Write("nouser.bin", CodeAndDefaultDb()),
       {true, true},
       "The upgrade file has no user database chunk!"},
      {dir.Write("short.bin", unchecked), {true, false}, "Read file error!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    testing::PtyPair pair;
    testing::Peer peer(pair, [](testing::PeerIo& io) { io.Listen(300ms); });
    testing::RecordingPrompter prompter;
    CancelToken cancel;
    const DownloadRequest request{c.path, c.chunks, {pair.Path(), 115200, {0.2, 0.001}}};
    const JobResult result = RunDownload(request, prompter, {}, cancel);
    EXPECT_EQ(result.outcome, JobOutcome::Failed);
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{c.message});
    // An empty record shows the check ran before the port was written to; any byte sent early
    // would show up here.
    EXPECT_EQ(peer.Join().heard, "");
  }
}

}  // namespace
}  // namespace kestravin
