// A copy of everything an editing command can change: the record area with its slot tables,
// the id maps and the navigator tree. The copy is cut into chunks, and a chunk equal to the one
// at the same place in an earlier snapshot is shared with it, so a step that edits one service
// costs one chunk of the area, not the whole area.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "database/navigator_tree.hpp"

namespace kestravin {

class ChannelDatabase;

// A vector kept as shared chunks of `T`.
template <typename T>
struct ChunkedCopy {
  std::size_t size = 0;
  std::vector<std::shared_ptr<const std::vector<T>>> chunks;

  // Copies `live`, sharing every chunk that equals the chunk at the same place in `earlier`.
  static ChunkedCopy Take(std::span<const T> live, std::size_t chunk_length,
                          const ChunkedCopy* earlier) {
    ChunkedCopy copy;
    copy.size = live.size();
    for (std::size_t at = 0, k = 0; at < live.size(); at += chunk_length, ++k) {
      const auto part = live.subspan(at, std::min(chunk_length, live.size() - at));
      const bool same = earlier != nullptr && k < earlier->chunks.size() &&
                        std::ranges::equal(part, *earlier->chunks[k]);
      copy.chunks.push_back(same
                                ? earlier->chunks[k]
                                : std::make_shared<const std::vector<T>>(part.begin(), part.end()));
    }
    return copy;
  }

  void CopyTo(std::vector<T>& out) const {
    out.clear();
    out.reserve(size);
    for (const auto& chunk : chunks)
      out.insert(out.end(), chunk->begin(), chunk->end());
  }

  // Equal when every chunk is the very same one.
  bool SharesAll(const ChunkedCopy& other) const {
    return size == other.size && chunks == other.chunks;
  }
};

struct DatabaseSnapshot {
  ChunkedCopy<std::uint8_t> bytes;
  std::size_t used = 0;
  std::array<std::int16_t, 3> usedCounts{};
  std::array<ChunkedCopy<std::int32_t>, 3> offsets;
  std::array<ChunkedCopy<std::uint8_t>, 2> idMaps;
  ChunkedCopy<NavigatorTree::Node> nodes;
  std::vector<ItemId> roots;

  // Every part shared with `other`: the database did not change between the two.
  bool SameAs(const DatabaseSnapshot& other) const;
};

// Takes the database as it is now; chunks equal to those of `earlier` are shared.
DatabaseSnapshot TakeSnapshot(const ChannelDatabase& db, const DatabaseSnapshot* earlier);
// Puts the database back as the snapshot holds it; the navigator's view resets.
void RestoreSnapshot(ChannelDatabase& db, const DatabaseSnapshot& snapshot);

// The bytes the distinct chunks of the snapshots hold, each counted once.
std::size_t HeldBytes(std::span<const DatabaseSnapshot* const> snapshots);

}  // namespace kestravin
