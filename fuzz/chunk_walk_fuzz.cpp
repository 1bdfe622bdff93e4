// Walks the chunk chain of any bytes and checks what a walk may promise: every visited
// header lies inside the image, positions only grow, and a region it points to is in reach.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "image/chunk_chain.hpp"
#include "image/chunk_header.hpp"

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestravin;
  const std::span<const std::uint8_t> image(data, size);

  const ChunkChainScan scan = ScanChunkChain(image);
  Require(scan.count == 0 || scan.count == static_cast<int>(scan.visited.size()));
  std::size_t last = 0;
  for (std::size_t i = 0; i < scan.visited.size(); ++i) {
    const VisitedChunk& chunk = scan.visited[i];
    Require(chunk.offset + kChunkHeaderSize <= size);
    Require(i == 0 || chunk.offset > last);
    last = chunk.offset;
    // Texts survive an encode and decode unchanged.
    const auto again = DecodeChunkHeader(EncodeChunkHeader(chunk.header));
    Require(again.has_value() && *again == chunk.header);
  }

  const auto region = FindUserDbRegion(scan, size);
  if (region && region->size != kFallbackUserDbSize) {
    Require(region->offset + region->size <= size);
    volatile std::uint8_t touch = 0;
    if (region->size > 0) touch = data[region->offset] ^ data[region->offset + region->size - 1];
    (void)touch;
  }
  return 0;
}
