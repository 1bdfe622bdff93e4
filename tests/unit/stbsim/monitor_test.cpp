// The monitor's answers, byte for byte, as the editor reads them.
#include <gtest/gtest.h>

#include <string>

#include "image/chunk_header.hpp"
#include "receiver_test_support.hpp"
#include "support/byte_order.hpp"
#include "support/crc32.hpp"

namespace kestravin::stbsim::testing {
namespace {

Bytes Flash() {
  return ThreeChunkImage(Filler(2000, 1), Filler(3000, 2), Filler(5000, 3)).bytes;
}

// Copies count bytes starting at from; from + count must lie within bytes.
Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t count) {
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
               bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

TEST(MonitorTest, EchoesEveryCharacterOfTheIdentification) {
  Receiver receiver(Flash());
  EXPECT_EQ(receiver.Identify(), Text("comtest 10\rgkt  JJF-T"));
  // The lone carriage return the PC sends after a failed try is echoed and answered by
  // nothing; a half-sent signature is given up at it.
  EXPECT_EQ(receiver.Send("\r"), Text("\r"));
  EXPECT_EQ(receiver.Send("comtest 10\rgkt\r"), Text("comtest 10\rgkt\r"));
  // After the given-up signature the monitor is at the prompt, so address is echoed and answered
  // O.
  EXPECT_EQ(receiver.Send("address 4096\r"), Text("address 4096\rO"));
}

TEST(MonitorTest, VersionSendsTheFlashTypeAndEveryChunkHeader) {
  const auto image = ThreeChunkImage(Filler(2000, 1), Filler(3000, 2), Filler(5000, 3));
  for (const unsigned type : {3u, 17u}) {
    // The flash type goes out as given in the first payload byte, and the second byte is 0.
    Receiver receiver(image.bytes, {}, type);
    const Bytes out = receiver.Send("version\r");
    // 8 bytes of echo, a 2-byte length, a payload of 2 bytes plus three chunk headers, and a
    // 4-byte CRC over that payload.
    ASSERT_EQ(out.size(), 8u + 2 + 2 + 3 * kChunkHeaderSize + 4);
    EXPECT_EQ(Slice(out, 0, 8), Text("version\r"));
    const std::size_t n = LoadBe16(out.data() + 8);
    ASSERT_EQ(n, 2 + 3 * kChunkHeaderSize);
    const Bytes payload = Slice(out, 10, n);
    EXPECT_EQ(payload[0], type);
    EXPECT_EQ(payload[1], 0);
    for (std::size_t k = 0; k < 3; ++k) {
      // The headers come in flash order, each a copy of the bytes at its chunk's offset.
      EXPECT_EQ(Slice(payload, 2 + k * kChunkHeaderSize, kChunkHeaderSize),
                Slice(image.bytes, image.offsets[k], kChunkHeaderSize));
    }
    EXPECT_EQ(LoadBe32(out.data() + 10 + n), Crc32Mpeg2(payload));
  }
}

TEST(MonitorTest, DumpSendsTheWholeFlashAfterTheEditorsO) {
  const Bytes flash = Flash();
  Receiver receiver(flash);
  Bytes out = receiver.Send("dump\r");
  // The first reply is the 5-byte echo of "dump\r" and then the flash size as a big-endian 32-bit
  // value.
  ASSERT_EQ(out.size(), 5u + 4);
  EXPECT_EQ(LoadBe32(out.data() + 5), flash.size());
  // Nothing more until the editor says it is ready; E calls the dump off.
  EXPECT_EQ(receiver.Send("E"), Bytes{});
  EXPECT_EQ(receiver.Send("O"), Text("O"));  // back at the prompt: an echo
  // The CR ends the stray line before the second dump.
  receiver.Send("\r");

  receiver.Send("dump\r");
  // The O is not echoed. The flash bytes follow at once, then their CRC.
  out = receiver.Send("O");
  ASSERT_EQ(out.size(), flash.size() + 4);
  EXPECT_EQ(Slice(out, 0, flash.size()), flash);
  EXPECT_EQ(LoadBe32(out.data() + flash.size()), Crc32Mpeg2(flash));
}

TEST(MonitorTest, ABlockWithAWrongCrcIsAnsweredEAndMayBeSentAgain) {
  const Bytes flash = Flash();
  const Bytes chunk = Slice(flash, 0x1000, 3000 + kChunkHeaderSize);
  Receiver receiver(flash);
  receiver.Send("address 4096\r");
  EXPECT_EQ(receiver.Send("transfer " + std::to_string(chunk.size()) + "\r").back(), 'O');
  Bytes bad = Block(chunk, 0, 1024);
  // Byte 1027 is the last of the 4-byte CRC at 1024..1027, so a flipped CRC bit is refused.
  bad[1024 + 3] ^= 0x01;
  EXPECT_EQ(receiver.Send(bad), Text("E"));
  Bytes damaged = Block(chunk, 0, 1024);
  // A flipped data bit is refused too. Neither failure ends the transfer, so the intact block is
  // then accepted.
  damaged[17] ^= 0x80;
  EXPECT_EQ(receiver.Send(damaged), Text("E"));
  EXPECT_EQ(receiver.Send(Block(chunk, 0, 1024)), Text("O"));
  EXPECT_EQ(receiver.Send(Block(chunk, 1024, 1024)), Text("O"));
  EXPECT_EQ(receiver.Send(Block(chunk, 2048, 1024)), Text("O"));
  // 3072 + 56 completes the 3128-byte chunk.
  EXPECT_EQ(receiver.Send(Block(chunk, 3072, chunk.size() - 3072)), Text("O"));
  // Back at the prompt.
  EXPECT_EQ(receiver.Send("move 83558656 0\r"), Text("move 83558656 0\rO"));
}

TEST(MonitorTest, TheExitSequenceEndsTheSessionInAnyState) {
  const Bytes flash = Flash();
  {
    Receiver receiver(flash);
    receiver.Identify();
    // The sequence is echoed up to its final O. That O gets no echo and ends the session with
    // kExit.
    EXPECT_EQ(receiver.Send("HVWP_YR"), Text("HVWP_YR"));
    EXPECT_EQ(receiver.Send("O"), Bytes{});
    EXPECT_EQ(receiver.last, MonitorEvent::kExit);
  }
  {
    Receiver receiver(flash);
    receiver.Send("address 4096\r");
    receiver.Send("transfer 3128\r");
    receiver.Send(Bytes(100, 0x11));
    // 100 bytes into a transfer's data the sequence still ends the session, and the unfinished
    // chunk is not burnt.
    EXPECT_EQ(receiver.Send("HVWP_YRO"), Bytes{});
    EXPECT_EQ(receiver.last, MonitorEvent::kExit);
    EXPECT_TRUE(receiver.burnt.empty());
  }
  {
    Receiver receiver(flash);
    // reboot is echoed, then reported as kReboot.
    EXPECT_EQ(receiver.Send("reboot\r"), Text("reboot\r"));
    EXPECT_EQ(receiver.last, MonitorEvent::kReboot);
  }
}

TEST(MonitorTest, ClosingTheLineDropsTheCommandUnderWay) {
  const Bytes flash = Flash();
  Receiver receiver(flash);
  receiver.Send("address 4096\r");
  receiver.Send("transfer 3128\r");
  receiver.Send(Bytes(500, 0x22));
  // 500 bytes into the transfer the line closes, and the monitor waits to be identified again.
  receiver.Monitor().LineClosed();
  EXPECT_EQ(receiver.Identify(), Text("comtest 10\rgkt  JJF-T"));
  // The assembly went with the line: a move needs a new address.
  EXPECT_EQ(receiver.Send("move 66846976 8192\r").back(), 'E');
}

}  // namespace
}  // namespace kestravin::stbsim::testing
