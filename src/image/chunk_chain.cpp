#include "image/chunk_chain.hpp"

#include "support/crc32.hpp"
#include "support/file_io.hpp"

namespace kestravin {
namespace {

// Every chunk but the first carries the complement of its id's top byte in the byte below.
bool IdPairsUp(std::uint32_t id) {
  return ((id >> 24) & 0xFFu) + ((id >> 16) & 0xFFu) == 255u;
}

bool PassesRules(std::span<const std::uint8_t> image, std::uint64_t p, const ChunkHeader& h,
                 int count) {
  if (count > 0 && !IdPairsUp(h.id)) return false;
  if (h.next > kMaxChunkNext) return false;
  // Unsigned on purpose: a next below 16 wraps and lets any length through.
  if (h.next != 0 && h.length > h.next - 16u) return false;
  if (h.crc == kNoCrcMarker) return true;
  const std::uint64_t end = p + kChunkCrcStart + h.length;
  if (end > image.size()) return false;
  const auto covered = image.subspan(static_cast<std::size_t>(p) + kChunkCrcStart, h.length);
  return Crc32Mpeg2(covered) == h.crc;
}

}  // namespace

int WalkChunkChain(std::span<const std::uint8_t> image, const ChunkVisitor& visit) {
  if (image.size() < kChunkHeaderSize) return 0;
  std::uint64_t p = 0;
  int count = 0;
  for (;;) {
    // Every position the walk reaches leaves a whole header before the end.
    const auto header = DecodeChunkHeader(image.subspan(static_cast<std::size_t>(p)));
    if (!header || !PassesRules(image, p, *header, count)) return 0;
    if (visit) visit(static_cast<std::size_t>(p), *header);
    ++count;
    if (header->next == 0) return count;
    p += header->next;
    if (p + kChunkHeaderSize > image.size()) return 0;
  }
}

int WalkChunkChain(const std::string& path, const ChunkVisitor& visit) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return 0;
  return WalkChunkChain(std::span<const std::uint8_t>(bytes), visit);
}

ChunkChainScan ScanChunkChain(std::span<const std::uint8_t> image) {
  ChunkChainScan scan;
  scan.count = WalkChunkChain(image, [&scan](std::size_t offset, const ChunkHeader& header) {
    scan.visited.push_back({offset, header});
  });
  return scan;
}

std::optional<VisitedChunk> FindVisitedChunk(const ChunkChainScan& scan, std::uint32_t id) {
  std::optional<VisitedChunk> found;
  for (const auto& chunk : scan.visited) {
    if (chunk.header.id == id) found = chunk;
  }
  return found;
}

std::optional<DatabaseRegion> FindUserDbRegion(const ChunkChainScan& scan, std::size_t imageSize) {
  const auto user = FindVisitedChunk(scan, kUserDbChunkId);
  if (!user) {
    if (!FindVisitedChunk(scan, kDefaultDbChunkId)) return std::nullopt;
    return DatabaseRegion{kUserDbRegionSkip, kFallbackUserDbSize};
  }
  const std::uint64_t offset = std::uint64_t{user->offset} + kUserDbAreaOffset + kUserDbRegionSkip;
  const std::uint32_t length = user->header.length;
  if (length == kUserDbAreaBias) return DatabaseRegion{offset, kFallbackUserDbSize};
  if (length < kUserDbAreaBias + kUserDbRegionSkip) return std::nullopt;
  const std::uint64_t size = std::uint64_t{length} - kUserDbAreaBias - kUserDbRegionSkip;
  if (offset + size > imageSize) return std::nullopt;
  return DatabaseRegion{static_cast<std::size_t>(offset), static_cast<std::size_t>(size)};
}

}  // namespace kestravin
