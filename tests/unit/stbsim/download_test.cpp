// A download as the editor's plan makes it: the receiver keeps its first chunk, moves its own
// chunks, takes the sent ones, and writes the new image only when the burn finishes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "image/chunk_chain.hpp"
#include "image/chunk_header.hpp"
#include "receiver_test_support.hpp"

namespace kestravin::stbsim::testing {
namespace {

struct DownloadCase {
  const char* name;
  std::set<std::uint32_t> send;
};

class DownloadTest : public ::testing::TestWithParam<DownloadCase> {};

TEST_P(DownloadTest, ReplacesTheChosenChunksAndKeepsTheOthers) {
  const Bytes code = Filler(2000, 1);
  const Bytes ownDefault = Filler(3000, 2);
  const Bytes ownUser = Filler(5000, 3);
  const Bytes newDefault = Filler(6000, 4);  // fits its 0x2000 slot
  const Bytes newUser = Filler(7000, 5);     // the last chunk grows the image
  const auto flash = ThreeChunkImage(code, ownDefault, ownUser);
  // The file's own code chunk differs: it is never sent.
  const auto file = ThreeChunkImage(Filler(2100, 9), newDefault, newUser);
  const auto& send = GetParam().send;
  const bool sendDefault = send.count(kDefaultDbChunkId) != 0;
  const bool sendUser = send.count(kUserDbChunkId) != 0;
  const auto expected =
      ThreeChunkImage(code, sendDefault ? newDefault : ownDefault, sendUser ? newUser : ownUser);

  Receiver receiver(flash.bytes);
  receiver.Identify();
  const Bytes burn = DownloadAndBurn(receiver, flash, file, send);

  ASSERT_EQ(receiver.burnt.size(), 1u);
  EXPECT_EQ(receiver.burnt[0], expected.bytes);
  EXPECT_EQ(WalkChunkChain(std::span<const std::uint8_t>(receiver.burnt[0]), nullptr), 3);
  EXPECT_EQ(receiver.Monitor().Flash(), expected.bytes);
  // O, the reports of what was written from the second chunk on, then F.
  ASSERT_FALSE(burn.empty());
  EXPECT_EQ(burn.front(), 'O');
  EXPECT_EQ(burn.back(), 'F');
  const std::size_t kilobytes = (expected.bytes.size() - 0x1000 + 1023) / 1024;
  const std::string last = "B" + std::string(4 - std::to_string(kilobytes).size(), '0') +
                           std::to_string(kilobytes) + "KB";
  EXPECT_EQ(std::string(burn.end() - 1 - 7, burn.end() - 1), last);
  EXPECT_EQ(std::string(burn.begin() + 1, burn.begin() + 8), "B0008KB");
}

INSTANTIATE_TEST_SUITE_P(Chunks, DownloadTest,
                         ::testing::Values(DownloadCase{"Default", {kDefaultDbChunkId}},
                                           DownloadCase{"User", {kUserDbChunkId}},
                                           DownloadCase{"Both",
                                                        {kDefaultDbChunkId, kUserDbChunkId}},
                                           DownloadCase{"Neither", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DownloadTest, KeepsTheFlashWhenTheBurnCannotBeDone) {
  const auto flash = ThreeChunkImage(Filler(2000, 1), Filler(3000, 2), Filler(5000, 3));
  auto file = ThreeChunkImage(Filler(2000, 1), Filler(3000, 7), Filler(5000, 3));
  // A chunk whose contents do not match its CRC comes over the line intact.
  file.bytes[file.offsets[1] + 500] ^= 0xFF;

  Receiver receiver(flash.bytes);
  receiver.Identify();
  const Bytes burn = DownloadAndBurn(receiver, flash, file, {kDefaultDbChunkId});
  // O, then E and eight bytes naming the chunk that is not sound: the second one.
  EXPECT_EQ(burn, Text("OE 001000\r"));
  EXPECT_TRUE(receiver.burnt.empty());
  EXPECT_EQ(receiver.Monitor().Flash(), flash.bytes);

  // A flash file that cannot be written is a burn error too.
  Receiver failing(flash.bytes);
  failing.writeSucceeds = false;
  const Bytes failed = DownloadAndBurn(failing, flash, flash, {kUserDbChunkId});
  ASSERT_GE(failed.size(), 9u);
  EXPECT_EQ(Bytes(failed.end() - 9, failed.end()), Text("E 001000\r"));
  EXPECT_EQ(failing.Monitor().Flash(), flash.bytes);
}

TEST(DownloadTest, AnImageOfTheFirstChunkAloneIsBurntAsSuch) {
  const auto flash = ThreeChunkImage(Filler(2000, 1), Filler(3000, 2), Filler(5000, 3));
  Receiver receiver(flash.bytes);
  // Past the end of the flash file, and nothing placed after the first chunk.
  receiver.Send("address 100000\r");
  EXPECT_EQ(receiver.Send("burn\r"), Text("burn\rOB0000KBF"));
  ASSERT_EQ(receiver.burnt.size(), 1u);
  Bytes expected(flash.bytes.size(), 0xFF);
  std::copy_n(flash.bytes.begin(), 0x1000, expected.begin());
  expected[8] = expected[9] = expected[10] = expected[11] = 0;  // the chain ends there
  EXPECT_EQ(receiver.burnt[0], expected);
}

TEST(DownloadTest, RefusesWhatDoesNotMakeAnImage) {
  const auto flash = ThreeChunkImage(Filler(2000, 1), Filler(3000, 2), Filler(5000, 3));
  struct Refusal {
    std::vector<std::string> lines;  // sent after identification; the last reply is checked
    char reply;
  };
  const Refusal cases[] = {
      {{"move 66846976 8192\r"}, 'E'},                    // no address yet
      {{"transfer 200\r"}, 'E'},                          // no address yet
      {{"address 2000\r"}, 'E'},                          // inside the first chunk
      {{"address 4096\r", "move 1234 8192\r"}, 'E'},      // no such chunk
      {{"address 4096\r", "move 66846976 1000\r"}, 'E'},  // slot smaller than the chunk
      {{"address 4096\r", "transfer 100\r"}, 'E'},        // less than a header
      {{"address 4096\r", "transfer 600000\r"}, 'E'},     // past the end of 512 KiB
      {{"address 4096\r", "move 66846976 8192\r"}, 'O'},
  };
  for (const auto& c : cases) {
    Receiver receiver(flash.bytes);
    receiver.Identify();
    Bytes out;
    for (const auto& line : c.lines)
      out = receiver.Send(line);
    ASSERT_FALSE(out.empty()) << c.lines.back();
    EXPECT_EQ(out.back(), c.reply) << c.lines.back();
  }
}

}  // namespace
}  // namespace kestravin::stbsim::testing
