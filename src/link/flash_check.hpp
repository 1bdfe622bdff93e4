// The read-back after a burn: where the chunks sent from an upgrade file stand in a dump of
// the receiver's flash, and whether they came out byte for byte as sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "link/download_plan.hpp"

namespace kestravin {

struct ChunkMismatch {
  std::uint32_t id = 0;
  // Of the first differing byte, in the dump; nothing when the dump has no such chunk.
  std::optional<std::size_t> offset;
};

// The first selected chunk of `table` (read from `file`) that the dump does not hold as it
// is in the file. The dump's chain is followed by the headers alone, since a spoilt chunk
// no longer passes its checksum. Every byte counts but a header's next: the receiver lays
// the new image out itself.
std::optional<ChunkMismatch> FirstMismatch(std::span<const std::uint8_t> file,
                                           const FileChunkTable& table,
                                           std::span<const std::uint8_t> dump);

// "default database", "user database", or "chunk 0x…" for another id.
std::string ChunkName(std::uint32_t id);

// Where the dump of a failed verification is kept: beside the upgrade file, its name's
// extension replaced by ".verify.bin".
std::string VerifyDumpPath(const std::string& filePath);

}  // namespace kestravin
