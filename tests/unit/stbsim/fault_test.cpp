// What each injected fault does to the bytes the receiver sends.
#include <gtest/gtest.h>

#include <string>

#include "image/chunk_header.hpp"
#include "receiver_test_support.hpp"
#include "support/byte_order.hpp"
#include "support/crc32.hpp"

namespace kestravin::stbsim::testing {
namespace {

// A flash of three chunks: a 2000-byte code chunk, a 3000-byte default database at 0x1000 and a
// 5000-byte user database at 0x2000, each filled from its own seed so that a misplaced byte shows.
Bytes Flash() {
  return ThreeChunkImage(Filler(2000, 1), Filler(3000, 2), Filler(5000, 3)).bytes;
}

// Wraps one fault in a set, so each receiver below runs with only the fault under test.
FaultSet With(Fault fault) {
  FaultSet set;
  set.Add(fault);
  return set;
}

// The default-database chunk of Flash(), 3128 bytes: four blocks.
Bytes DefaultChunk(const Bytes& flash) {
  // The chunk is the header and 3000 bytes of contents (3000 + kChunkHeaderSize = 3128), sent as
  // three blocks of 1024 and a last block of 56.
  return Bytes(flash.begin() + 0x1000, flash.begin() + 0x1000 + 3000 + kChunkHeaderSize);
}

// Address 4096 is 0x1000, where the default database lies. Only the last byte of the transfer
// reply is checked, because the echo of the command comes before the O. An ASSERT failure here
// returns from this helper only, and the calling test goes on.
void StartTransfer(Receiver& receiver, std::size_t count) {
  receiver.Send("address 4096\r");
  ASSERT_EQ(receiver.Send("transfer " + std::to_string(count) + "\r").back(), 'O');
}

TEST(FaultTest, NamesAreParsedAndEachHasItsEffectWritten) {
  // Each listed fault must come back from its own name and carry a written effect.
  for (const auto& info : AllFaults()) {
    EXPECT_EQ(ParseFault(info.name), info.fault);
    EXPECT_FALSE(info.effect.empty());
  }
  // A name with no matching fault gives nullopt, not some default fault.
  EXPECT_EQ(ParseFault("no_echo"), std::nullopt);
}

TEST(FaultTest, EchoFaults) {
  Receiver silent(Flash(), With(Fault::kNoEcho));
  // kNoEcho drops every echo: the identification gets nothing back, and a command gets only its
  // verdict.
  EXPECT_EQ(silent.Identify(), Bytes{});
  EXPECT_EQ(silent.Send("address 4096\r"), Text("O"));

  Receiver wrong(Flash(), With(Fault::kBadEcho));
  // kBadEcho leaves the identification intact but changes other echoes: version comes back
  // starting with V and a lone d as D. The dump still runs, so the 8 bytes are "ump\r" and the
  // four-byte flash size.
  EXPECT_EQ(wrong.Identify(), Text("comtest 10\rgkt  JJF-T"));
  EXPECT_EQ(wrong.Send("version\r").front(), 'V');
  EXPECT_EQ(wrong.Send("d"), Text("D"));
  const Bytes dump = wrong.Send("ump\r");
  ASSERT_EQ(dump.size(), 8u);
  EXPECT_EQ(Bytes(dump.begin(), dump.begin() + 4), Text("ump\r"));
}

TEST(FaultTest, GarbageComesOnceBeforeTheFirstEcho) {
  Receiver receiver(Flash(), With(Fault::kGarbage));
  // The first byte is answered by 40 bytes of something else and then by its own echo, 41 bytes in
  // all.
  const Bytes first = receiver.Send("c");
  ASSERT_EQ(first.size(), 41u);
  EXPECT_NE(first.front(), 'c');
  EXPECT_EQ(first.back(), 'c');
  // The CR ends the line. The garbage does not come a second time, so the identification is echoed
  // exactly.
  receiver.Send("\r");
  EXPECT_EQ(receiver.Identify(), Text("comtest 10\rgkt  JJF-T"));
}

TEST(FaultTest, BlockErrors) {
  const Bytes flash = Flash();
  const Bytes chunk = DefaultChunk(flash);
  {
    Receiver receiver(flash, With(Fault::kBlockErrorOnce));
    // The fault acts once per transfer: in each of the two transfers the first block is refused,
    // its resend is accepted and every later block passes.
    for (int transfer = 0; transfer < 2; ++transfer) {
      StartTransfer(receiver, chunk.size());
      EXPECT_EQ(receiver.Send(Block(chunk, 0, 1024)), Text("E"));
      EXPECT_EQ(receiver.Send(Block(chunk, 0, 1024)), Text("O"));
      EXPECT_EQ(receiver.Send(Block(chunk, 1024, 1024)), Text("O"));
      EXPECT_EQ(receiver.Send(Block(chunk, 2048, 1024)), Text("O"));
      // 3072 + 56 = 3128 ends the chunk, and the monitor is back at the prompt for the next
      // transfer's address.
      EXPECT_EQ(receiver.Send(Block(chunk, 3072, 56)), Text("O"));
    }
  }
  {
    Receiver receiver(flash, With(Fault::kBlockErrorTwice));
    StartTransfer(receiver, chunk.size());
    // kBlockErrorTwice refuses the first block and also its resend.
    EXPECT_EQ(receiver.Send(Block(chunk, 0, 1024)), Text("E"));
    EXPECT_EQ(receiver.Send(Block(chunk, 0, 1024)), Text("E"));
  }
}

TEST(FaultTest, InformationAndDumpFaults) {
  const Bytes flash = Flash();
  {
    // The flash type is 5. The version reply is the 8-byte echo, a big-endian 16-bit length n, n
    // payload bytes and a 4-byte CRC. kBadInfoCrc keeps the payload right but flips the lowest bit
    // of the CRC.
    Receiver receiver(flash, With(Fault::kBadInfoCrc), 5);
    const Bytes out = receiver.Send("version\r");
    const std::size_t n = LoadBe16(out.data() + 8);
    ASSERT_EQ(out.size(), 10 + n + 4);
    const Bytes payload(out.begin() + 10, out.begin() + 10 + static_cast<std::ptrdiff_t>(n));
    EXPECT_EQ(payload[0], 5);
    EXPECT_EQ(LoadBe32(out.data() + 10 + n), Crc32Mpeg2(payload) ^ 1u);
  }
  {
    // kUnknownFlashType sends 0 as the flash type in place of 5, and the CRC still matches that
    // payload.
    Receiver receiver(flash, With(Fault::kUnknownFlashType), 5);
    const Bytes out = receiver.Send("version\r");
    const std::size_t n = LoadBe16(out.data() + 8);
    const Bytes payload(out.begin() + 10, out.begin() + 10 + static_cast<std::ptrdiff_t>(n));
    EXPECT_EQ(payload[0], 0);
    EXPECT_EQ(LoadBe32(out.data() + 10 + n), Crc32Mpeg2(payload));
  }
  {
    // kBadDumpCrc sends the flash unchanged and flips the lowest bit of the CRC that follows it.
    Receiver receiver(flash, With(Fault::kBadDumpCrc));
    receiver.Send("dump\r");
    // The editor's O after the dump header starts the data.
    const Bytes out = receiver.Send("O");
    ASSERT_EQ(out.size(), flash.size() + 4);
    EXPECT_EQ(Bytes(out.begin(), out.end() - 4), flash);
    EXPECT_EQ(LoadBe32(out.data() + flash.size()), Crc32Mpeg2(flash) ^ 1u);
  }
}

TEST(FaultTest, BurnErrorStopsHalfwayAndKeepsTheFlash) {
  // A 50000-byte user database makes the burn long enough to reach the point where it stops.
  const auto flash = ThreeChunkImage(Filler(2000, 1), Filler(3000, 2), Filler(50000, 3));
  Receiver receiver(flash.bytes, With(Fault::kBurnError));
  // Only the default database is transferred. The code chunk and the user database are moved.
  const Bytes burn = DownloadAndBurn(receiver, flash, flash, {kDefaultDbChunkId});
  // 8192 + 128 + 50000 bytes from 0x1000: reports at 8, 16 and 24 KB, E at 32 KB.
  EXPECT_EQ(std::string(burn.begin(), burn.end()), "OB0008KBB0016KBB0024KBE 009000\r");
  // The failed burn writes no image, and the monitor still holds the flash it started with.
  EXPECT_TRUE(receiver.burnt.empty());
  EXPECT_EQ(receiver.Monitor().Flash(), flash.bytes);
}

TEST(FaultTest, FlippedByteBurnsOneWrongByteAndReportsSuccess) {
  const auto flash = ThreeChunkImage(Filler(2000, 1), Filler(3000, 2), Filler(5000, 3));
  const auto file = ThreeChunkImage(Filler(2000, 1), Filler(6000, 4), Filler(7000, 5));
  Receiver receiver(flash.bytes, With(Fault::kFlippedByte));
  const Bytes burn = DownloadAndBurn(receiver, flash, file, {kDefaultDbChunkId, kUserDbChunkId});
  ASSERT_FALSE(burn.empty());
  // The reply ends in F. The burn reports success in spite of the wrong byte.
  EXPECT_EQ(burn.back(), 'F');
  // Only the first chunk sent is spoilt: the middle of the default database's contents.
  Bytes expected = file.bytes;
  // The spoilt byte is halfway through the part of the chunk that its CRC covers. Its offset is
  // length / 2 past kChunkCrcStart, where length = 6000 + kChunkHeaderSize - kChunkCrcStart, and
  // its lowest bit is flipped.
  const std::size_t length = 6000 + kChunkHeaderSize - kChunkCrcStart;
  expected[0x1000 + kChunkCrcStart + length / 2] ^= 0x01;
  ASSERT_EQ(receiver.burnt.size(), 1u);
  EXPECT_EQ(receiver.burnt[0], expected);
  EXPECT_EQ(receiver.Monitor().Flash(), expected);
  receiver.Send("dump\r");
  const Bytes dump = receiver.Send("O");
  EXPECT_EQ(Bytes(dump.begin(), dump.end() - 4), expected) << "a dump sends what is stored";
}

TEST(FaultTest, StallGoesSilentUntilTheLineIsClosed) {
  const Bytes flash = Flash();
  const Bytes chunk = DefaultChunk(flash);
  Receiver receiver(flash, With(Fault::kStall));
  StartTransfer(receiver, chunk.size());
  // The first block passes. From the second block on, nothing is answered: not the resend and not
  // a fresh identification.
  EXPECT_EQ(receiver.Send(Block(chunk, 0, 1024)), Text("O"));
  EXPECT_EQ(receiver.Send(Block(chunk, 1024, 1024)), Bytes{});
  EXPECT_EQ(receiver.Send(Block(chunk, 1024, 1024)), Bytes{});
  EXPECT_EQ(receiver.Send("\rcomtest 10\r"), Bytes{});
  // The stall raises no event; only closing the line ends it.
  EXPECT_EQ(receiver.last, MonitorEvent::kNone);
  receiver.Monitor().LineClosed();
  EXPECT_EQ(receiver.Identify(), Text("comtest 10\rgkt  JJF-T"));
  // Once only: the next transfer goes through.
  StartTransfer(receiver, chunk.size());
  EXPECT_EQ(receiver.Send(Block(chunk, 0, 1024)), Text("O"));
  EXPECT_EQ(receiver.Send(Block(chunk, 1024, 1024)), Text("O"));

  // In a dump the stall hits halfway: the first half of the flash is sent with no CRC, and later
  // commands get nothing.
  Receiver dumping(flash, With(Fault::kStall));
  dumping.Send("dump\r");
  EXPECT_EQ(dumping.Send("O"), Bytes(flash.begin(), flash.begin() + flash.size() / 2));
  EXPECT_EQ(dumping.Send("version\r"), Bytes{});
}

TEST(FaultTest, HangUpInTheMiddleOfATransfer) {
  const Bytes flash = Flash();
  const Bytes chunk = DefaultChunk(flash);
  // kHangUp lets the first block through. The second block gets no reply and the monitor reports
  // kHangUp, with nothing burnt.
  Receiver receiver(flash, With(Fault::kHangUp));
  StartTransfer(receiver, chunk.size());
  EXPECT_EQ(receiver.Send(Block(chunk, 0, 1024)), Text("O"));
  EXPECT_EQ(receiver.last, MonitorEvent::kNone);
  EXPECT_EQ(receiver.Send(Block(chunk, 1024, 1024)), Bytes{});
  EXPECT_EQ(receiver.last, MonitorEvent::kHangUp);
  EXPECT_TRUE(receiver.burnt.empty());
}

}  // namespace
}  // namespace kestravin::stbsim::testing
