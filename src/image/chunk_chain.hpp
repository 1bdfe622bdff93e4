// The walk over the chain of chunks of a flash image, and where its databases lie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "image/chunk_header.hpp"

namespace kestravin {

// Called for every chunk that passed the rules, with its offset in the image.
using ChunkVisitor = std::function<void(std::size_t offset, const ChunkHeader& header)>;

// The number of chunks when the whole chain is valid and ends with a chunk whose next is 0;
// 0 otherwise. Chunks visited before a rule failed stay visited.
int WalkChunkChain(std::span<const std::uint8_t> image, const ChunkVisitor& visit);
// The same over a file read whole; a file that cannot be read, or is shorter than one
// header, gives 0 and no visit.
int WalkChunkChain(const std::string& path, const ChunkVisitor& visit);

struct VisitedChunk {
  std::size_t offset = 0;
  ChunkHeader header;
};

struct ChunkChainScan {
  int count = 0;                      // the walk's count
  std::vector<VisitedChunk> visited;  // in chain order, also when count is 0
};

ChunkChainScan ScanChunkChain(std::span<const std::uint8_t> image);

// The last visited chunk with that id; the chain should hold one of each.
std::optional<VisitedChunk> FindVisitedChunk(const ChunkChainScan& scan, std::uint32_t id);

// For each chunk of the chain that runs past the end of the image, cut short: "The image is
// incomplete: the user database chunk needs 0x… bytes from 0x…, the file ends at 0x….". The
// chunks visited, and the one the walk stopped at. Empty when every chunk is whole.
std::vector<std::string> IncompleteChunkWarnings(std::span<const std::uint8_t> image,
                                                 const ChunkChainScan& scan);

// Where the user database lies inside a flash image.
inline constexpr std::size_t kUserDbAreaOffset = 0x60000;    // from the chunk start
inline constexpr std::uint32_t kUserDbAreaBias = 0x5FFF0;    // chunk length - area size
inline constexpr std::size_t kUserDbRegionSkip = 128;        // area bytes before the region
inline constexpr std::size_t kFallbackUserDbSize = 0x80000;  // region size without a size

struct DatabaseRegion {
  std::size_t offset = 0;  // in the image
  std::size_t size = 0;
};

// The user-database region of an image of `imageSize` bytes. From the user-database chunk:
// chunk start + 0x60000 + 128, length - 0x5FFF0 - 128 bytes, nothing when that underflows or
// runs past the image; an area size of exactly 0 stands for 0x80000 bytes. With only the
// default-database chunk visited: offset 128, 0x80000 bytes. Nothing when neither was visited.
// A fallback region of 0x80000 bytes may reach past the image; the parse reads it as 0xFF.
std::optional<DatabaseRegion> FindUserDbRegion(const ChunkChainScan& scan, std::size_t imageSize);

}  // namespace kestravin
