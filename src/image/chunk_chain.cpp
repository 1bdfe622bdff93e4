/*
 * Walks the linked chunks of a flash image from offset 0, where each header's next field gives the
 * distance to the following chunk. Every chunk must pass the pairing, length and checksum rules
 * before a visitor sees it. ScanChunkChain keeps each chunk the walk reached, even when the walk
 * fails. Those chunks then feed IncompleteChunkWarnings, which reports chunks the file cuts short,
 * and FindUserDbRegion, which derives the user-database region.
 */
#include "image/chunk_chain.hpp"

#include <cstdio>
#include <utility>

#include "support/crc32.hpp"
#include "support/file_io.hpp"

namespace kestravin {
namespace {

// Every chunk but the first carries the complement of its id's top byte in the byte below.
bool IdPairsUp(std::uint32_t id) {
  // For example 0x12ED0000 pairs up, as 0x12 + 0xED = 0xFF; 0x12EE0000 does not.
  return ((id >> 24) & 0xFFu) + ((id >> 16) & 0xFFu) == 255u;
}

// The crc test runs last. A chunk marked kNoCrcMarker passes without its length being checked
// against the image size, which is why IncompleteChunkWarnings also looks at chunks that were
// visited.
bool PassesRules(std::span<const std::uint8_t> image, std::uint64_t p, const ChunkHeader& h,
                 int count) {
  if (count > 0 && !IdPairsUp(h.id)) return false;
  if (h.next > kMaxChunkNext) return false;
  // Unsigned on purpose: a next below 16 wraps and lets any length through.
  if (h.next != 0 && h.length > h.next - 16u) return false;
  if (h.crc == kNoCrcMarker) return true;
  const std::uint64_t end = p + kChunkCrcStart + h.length;
  // Tested before subspan, so a length reaching past the image fails the rule instead of asking
  // for an out-of-range span.
  if (end > image.size()) return false;
  const auto covered = image.subspan(static_cast<std::size_t>(p) + kChunkCrcStart, h.length);
  return Crc32Mpeg2(covered) == h.crc;
}

}  // namespace

int WalkChunkChain(std::span<const std::uint8_t> image, const ChunkVisitor& visit) {
  if (image.size() < kChunkHeaderSize) return 0;
  std::uint64_t p = 0;
  int count = 0;
  // Each step adds a nonzero next to p, so p only grows and the loop ends. A failed rule, or a
  // next that lands too near the end, returns 0 after the chunks already visited.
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
  // Appends in walk order, so visited keeps the chunks reached even when the walk returns 0.
  scan.count = WalkChunkChain(image, [&scan](std::size_t offset, const ChunkHeader& header) {
    scan.visited.push_back({offset, header});
  });
  return scan;
}

std::optional<VisitedChunk> FindVisitedChunk(const ChunkChainScan& scan, std::uint32_t id) {
  std::optional<VisitedChunk> found;
  for (const auto& chunk : scan.visited) {
    // There is no break, so a later chunk with the same id replaces an earlier one.
    if (chunk.header.id == id) found = chunk;
  }
  return found;
}

namespace {

std::string Hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
  return text;
}

std::string ChunkWhat(std::uint32_t id) {
  if (id == kUserDbChunkId) return "the user database chunk";
  if (id == kDefaultDbChunkId) return "the default database chunk";
  return "the chunk " + Hex(id);
}

// The chunk the walk stopped at, when the file ends inside it: its header cut off, or the
// bytes its length covers.
std::optional<std::pair<std::string, std::uint64_t>> CutChunkAfter(
    std::span<const std::uint8_t> image, const VisitedChunk& last, std::uint64_t& at) {
  // A next of 0 ended the chain, so no chunk after it can be cut.
  if (last.header.next == 0) return std::nullopt;
  at = last.offset + last.header.next;
  if (at + kChunkHeaderSize > image.size()) {
    return std::pair{std::string("the next chunk"), std::uint64_t{kChunkHeaderSize}};
  }
  const auto header = DecodeChunkHeader(image.subspan(static_cast<std::size_t>(at)));
  if (!header) return std::nullopt;
  const std::uint64_t needs = std::uint64_t{header->length} + kChunkCrcStart;
  // The following chunk is whole, so the walk stopped for another rule, not because the image is
  // incomplete.
  if (at + needs <= image.size()) return std::nullopt;
  return std::pair{ChunkWhat(header->id), needs};
}

}  // namespace

std::vector<std::string> IncompleteChunkWarnings(std::span<const std::uint8_t> image,
                                                 const ChunkChainScan& scan) {
  std::vector<std::string> warnings;
  const auto warn = [&](const std::string& what, std::uint64_t needs, std::uint64_t from) {
    warnings.push_back("The image is incomplete: " + what + " needs " + Hex(needs) +
                       " bytes from " + Hex(from) + ", the file ends at " + Hex(image.size()) +
                       ".");
  };
  // A chunk without a checksum is visited even when its length runs past the end.
  for (const VisitedChunk& chunk : scan.visited) {
    const std::uint64_t needs = std::uint64_t{chunk.header.length} + kChunkCrcStart;
    if (chunk.offset + needs > image.size()) warn(ChunkWhat(chunk.header.id), needs, chunk.offset);
  }
  // The chunk after the last visited one only matters when the walk failed; if the first header
  // was already bad, no warning is given.
  if (scan.count == 0 && !scan.visited.empty()) {
    std::uint64_t at = 0;
    if (const auto cut = CutChunkAfter(image, scan.visited.back(), at)) {
      warn(cut->first, cut->second, at);
    }
  }
  return warnings;
}

std::optional<DatabaseRegion> FindUserDbRegion(const ChunkChainScan& scan, std::size_t imageSize) {
  const auto user = FindVisitedChunk(scan, kUserDbChunkId);
  if (!user) {
    if (!FindVisitedChunk(scan, kDefaultDbChunkId)) return std::nullopt;
    // This offset of 128 counts from the image start, not from a chunk.
    return DatabaseRegion{kUserDbRegionSkip, kFallbackUserDbSize};
  }
  // Example: a user chunk at 0x10000 with length 0x7FFF0 gives offset 0x70080 and size 0x7FFF0 -
  // 0x5FFF0 - 0x80 = 0x1FF80.
  const std::uint64_t offset = std::uint64_t{user->offset} + kUserDbAreaOffset + kUserDbRegionSkip;
  const std::uint32_t length = user->header.length;
  // Tested before the underflow check, which would otherwise reject this length; the fallback size
  // is not checked against imageSize.
  if (length == kUserDbAreaBias) return DatabaseRegion{offset, kFallbackUserDbSize};
  if (length < kUserDbAreaBias + kUserDbRegionSkip) return std::nullopt;
  const std::uint64_t size = std::uint64_t{length} - kUserDbAreaBias - kUserDbRegionSkip;
  if (offset + size > imageSize) return std::nullopt;
  return DatabaseRegion{static_cast<std::size_t>(offset), static_cast<std::size_t>(size)};
}

}  // namespace kestravin
