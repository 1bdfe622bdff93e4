/*
 * Checks a flash dump read back after a burn against the upgrade file. It walks the dump's chunk
 * chain by the headers' next fields alone, then compares each selected file chunk with the dump's
 * chunk of the same id. It also names chunks for messages and picks where a failed dump is kept.
 */
#include "link/flash_check.hpp"

#include <cstdio>
#include <map>

#include "image/chunk_header.hpp"
#include "support/byte_order.hpp"

namespace kestravin {
namespace {

constexpr std::size_t kNextField = 8;
constexpr std::size_t kNextFieldEnd = 12;
// Far more chunks than a flash holds: a chain that loops ends here.
constexpr int kMostChunks = 64;

// Chunk id to offset, following each header's next from the start of the dump.
std::map<std::uint32_t, std::size_t> ChunkStarts(std::span<const std::uint8_t> dump) {
  std::map<std::uint32_t, std::size_t> starts;
  std::size_t at = 0;
  // The walk stops at a next of 0, at a header that no longer fits in the dump, or after 64
  // chunks.
  for (int n = 0; n < kMostChunks && at + kChunkHeaderSize <= dump.size(); ++n) {
    const std::uint32_t id = LoadBe32(dump.data() + at);
    const std::uint32_t next = LoadBe32(dump.data() + at + kNextField);
    // For a repeated id, emplace keeps the first offset.
    starts.emplace(id, at);
    if (next == 0) break;
    at += next;
  }
  return starts;
}

}  // namespace

std::optional<ChunkMismatch> FirstMismatch(std::span<const std::uint8_t> file,
                                           const FileChunkTable& table,
                                           std::span<const std::uint8_t> dump) {
  const auto starts = ChunkStarts(dump);
  for (const FileChunkEntry& e : table.entries) {
    if (!e.selected) continue;
    const auto found = starts.find(e.id);
    if (found == starts.end()) return ChunkMismatch{e.id, std::nullopt};
    const std::uint64_t size = std::uint64_t{e.length} + kChunkCrcStart;
    // Subtracting instead of adding keeps the bounds test from overflowing on a large offset.
    if (e.offset > file.size() || size > file.size() - e.offset) {
      return ChunkMismatch{e.id, std::nullopt};
    }
    const auto sent = file.subspan(static_cast<std::size_t>(e.offset), size);
    const std::size_t at = found->second;
    for (std::size_t i = 0; i < sent.size(); ++i) {
      // Bytes 8 to 11 hold the next field, which the receiver rewrites when it lays out the image.
      if (i >= kNextField && i < kNextFieldEnd) continue;
      // A dump that ends inside the chunk reports the first offset past its end.
      if (at + i >= dump.size() || dump[at + i] != sent[i]) return ChunkMismatch{e.id, at + i};
    }
  }
  return std::nullopt;
}

std::string ChunkName(std::uint32_t id) {
  if (id == kDefaultDbChunkId) return "default database";
  if (id == kUserDbChunkId) return "user database";
  char text[24];
  // 24 bytes hold "chunk 0x", eight hex digits and the terminator.
  std::snprintf(text, sizeof text, "chunk 0x%08X", static_cast<unsigned>(id));
  return text;
}

std::string VerifyDumpPath(const std::string& filePath) {
  const std::size_t slash = filePath.find_last_of('/');
  const std::size_t dot = filePath.find_last_of('.');
  // A dot must fall after the last slash and not start the name: "/x/up.bin" gives
  // "/x/up.verify.bin", while "/x/.cfg" and "/a.b/file" only get ".verify.bin" appended.
  const bool hasExtension =
      dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (hasExtension ? filePath.substr(0, dot) : filePath) + ".verify.bin";
}

}  // namespace kestravin
