/*
 * Drives a ReceiverMonitor from the PC's side and keeps each image it writes in memory. Every send
 * goes to the monitor's Receive; the reply bytes are returned and the event is kept in last. The
 * monitor's write callback stores the image in burnt only while writeSucceeds is true, and that
 * flag is what the write returns. The free helpers build the bytes the tests send. DownloadAndBurn
 * plays a full editor download: an address, then a move or a transfer for each chunk after the
 * first, then burn, expecting O at every step.
 */
#include "receiver_test_support.hpp"

#include <gtest/gtest.h>

#include <string>

#include "flash_type.hpp"
#include "image/chunk_header.hpp"
#include "support/byte_order.hpp"
#include "support/crc32.hpp"

namespace kestravin::stbsim::testing {

using kestravin::testing::BuiltImage;
using kestravin::testing::Chunk;
using kestravin::testing::FlashImageBuilder;

// A flash type with no known size gets kLargestFlashSize. The callback captures this, so the
// object must stay where it was built, and copying is deleted.
Receiver::Receiver(Bytes flash, FaultSet faults, unsigned flashType)
    : monitor_(
          std::move(flash),
          MonitorOptions{flashType, FlashSizeOfType(flashType).value_or(kLargestFlashSize), faults},
          [this](std::span<const std::uint8_t> image) {
            if (writeSucceeds) burnt.emplace_back(image.begin(), image.end());
            return writeSucceeds;
          }) {}

Bytes Receiver::Send(std::string_view text) {
  return Send(Text(text));
}

Bytes Receiver::Send(const Bytes& bytes) {
  Bytes out;
  // last is overwritten on each call, so it holds the event of the latest send only.
  last = monitor_.Receive(bytes, out);
  return out;
}

Bytes Receiver::Identify() {
  // The command and the signature go as two sends, the way the PC sends them, and their replies
  // are joined.
  Bytes out = Send("comtest 10\r");
  const Bytes signature = Send("gkt  JJF-T");
  out.insert(out.end(), signature.begin(), signature.end());
  return out;
}

Bytes Text(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

Bytes Block(const Bytes& data, std::size_t from, std::size_t count) {
  Bytes block(data.begin() + static_cast<std::ptrdiff_t>(from),
              data.begin() + static_cast<std::ptrdiff_t>(from + count));
  std::uint8_t crc[4];
  StoreBe32(crc, Crc32Mpeg2(block));
  block.insert(block.end(), crc, crc + 4);
  return block;
}

std::vector<std::uint8_t> Filler(std::size_t n, std::uint8_t seed) {
  // Byte i is i * 31 + seed, cut to 8 bits. Seed 1 gives 1, 32, 63 and so on, so chunks built from
  // different seeds differ.
  std::vector<std::uint8_t> out(n);
  for (std::size_t i = 0; i < n; ++i)
    out[i] = static_cast<std::uint8_t>(i * 31 + seed);
  return out;
}

BuiltImage ThreeChunkImage(const Bytes& code, const Bytes& defaultDb, const Bytes& userDb) {
  // The code chunk has id 1. The next fields place the default database at 0x1000 and the user
  // database at 0x2000.
  return FlashImageBuilder()
      .Add(Chunk(0x00000001u, code).WithName("code").WithNext(0x1000))
      .Add(Chunk(kDefaultDbChunkId, defaultDb).WithName("defaultdb").WithNext(0x2000))
      .Add(Chunk(kUserDbChunkId, userDb).WithName("userdb"))
      .Build();
}

namespace {

// Reads the big-endian 32-bit value at offset at in the header of the given chunk. DownloadAndBurn
// takes the id from offset 0, a length from offset 4 and an operand from offset 8.
std::uint32_t Field(const BuiltImage& image, std::size_t chunk, std::size_t at) {
  return LoadBe32(image.bytes.data() + image.offsets[chunk] + at);
}

// The reply must be exactly the echo of line followed by one reply byte.
void ExpectCommand(Receiver& receiver, const std::string& line, std::uint8_t reply) {
  const Bytes out = receiver.Send(line);
  Bytes expected = Text(line);
  expected.push_back(reply);
  EXPECT_EQ(out, expected) << line;
}

}  // namespace

Bytes DownloadAndBurn(Receiver& receiver, const BuiltImage& flash, const BuiltImage& file,
                      const std::set<std::uint32_t>& send) {
  // The address is field 8 of the file's first chunk.
  ExpectCommand(receiver, "address " + std::to_string(Field(file, 0, 8)) + "\r", 'O');
  // Chunk 0 is neither moved nor sent. Each later chunk of the receiver's flash is either moved or
  // replaced by the file's chunk with the same id.
  for (std::size_t k = 1; k < flash.offsets.size(); ++k) {
    const std::uint32_t id = Field(flash, k, 0);
    if (send.count(id) == 0) {
      ExpectCommand(receiver,
                    "move " + std::to_string(id) + " " + std::to_string(Field(flash, k, 8)) + "\r",
                    'O');
      continue;
    }
    // The search starts at chunk 1 and has no bound, so every id in send must be in file past its
    // first chunk.
    std::size_t i = 1;
    while (Field(file, i, 0) != id)
      ++i;
    // count is field 4 plus 16. The chunk goes in 1024-byte blocks with a shorter last one: 3128
    // bytes make three full blocks and one of 56.
    const std::size_t count = Field(file, i, 4) + 16u;
    const Bytes chunk(file.bytes.begin() + static_cast<std::ptrdiff_t>(file.offsets[i]),
                      file.bytes.begin() + static_cast<std::ptrdiff_t>(file.offsets[i] + count));
    ExpectCommand(receiver, "transfer " + std::to_string(count) + "\r", 'O');
    for (std::size_t at = 0; at < count; at += 1024) {
      EXPECT_EQ(receiver.Send(Block(chunk, at, std::min<std::size_t>(1024, count - at))),
                Text("O"));
    }
  }
  EXPECT_TRUE(receiver.burnt.empty()) << "the flash is written only by a burn";
  const Bytes burn = receiver.Send("burn\r");
  // 5 is the length of the "burn\r" echo.
  return Bytes(burn.begin() + 5, burn.end());  // after the echo
}

}  // namespace kestravin::stbsim::testing
