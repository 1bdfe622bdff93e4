/*
 * Takes, restores, compares and measures snapshots of a ChannelDatabase. TakeSnapshot cuts the
 * area bytes, each slot table's offsets, both id maps and the navigator nodes into chunks, reusing
 * the earlier snapshot's chunk wherever the contents are equal. RestoreSnapshot writes those parts
 * back in the same order and then hands the nodes to the navigator. HeldBytes adds up the memory
 * behind a set of snapshots, counting each shared chunk once.
 */
#include "database/database_snapshot.hpp"

#include <unordered_set>

#include "database/channel_database.hpp"

namespace kestravin {
namespace {

// An edited service touches one chunk of the area; an edited item one chunk of the tree.
constexpr std::size_t kByteChunk = 4096;
// Chunk lengths count elements, not bytes: 1024 offsets or 16 tree nodes per chunk.
constexpr std::size_t kSlotChunk = 1024;
constexpr std::size_t kNodeChunk = 16;

template <typename T>
std::span<const T> Whole(const std::vector<T>& v) {
  return {v.data(), v.size()};
}

std::size_t DeepSize(std::uint8_t) {
  return 1;
}

std::size_t DeepSize(std::int32_t) {
  return sizeof(std::int32_t);
}

// Uses capacity rather than size, so reserved but unused heap space in the services, label and
// children vectors is counted as well.
std::size_t DeepSize(const NavigatorTree::Node& node) {
  return sizeof node + node.data.services.capacity() * sizeof(std::int32_t) +
         node.data.label.capacity() + node.children.capacity() * sizeof(ItemId);
}

template <typename T>
void Count(const ChunkedCopy<T>& copy, std::unordered_set<const void*>& seen, std::size_t& total) {
  total += copy.chunks.capacity() * sizeof copy.chunks.front();
  for (const auto& chunk : copy.chunks) {
    // A chunk shared between snapshots, or repeated within one, adds its elements once. The chunk
    // pointer vector of each copy is still counted every time.
    if (!seen.insert(chunk.get()).second) continue;
    for (const T& element : *chunk)
      total += DeepSize(element);
  }
}

}  // namespace

// Compares chunk identity, not contents, so it is cheap. Two snapshots are the same when each was
// taken against the other and nothing changed in between.
bool DatabaseSnapshot::SameAs(const DatabaseSnapshot& other) const {
  for (std::size_t k = 0; k < offsets.size(); ++k) {
    if (!offsets[k].SharesAll(other.offsets[k])) return false;
  }
  return bytes.SharesAll(other.bytes) && used == other.used && usedCounts == other.usedCounts &&
         idMaps[0].SharesAll(other.idMaps[0]) && idMaps[1].SharesAll(other.idMaps[1]) &&
         nodes.SharesAll(other.nodes) && roots == other.roots;
}

DatabaseSnapshot TakeSnapshot(const ChannelDatabase& db, const DatabaseSnapshot* earlier) {
  const RecordArea& area = db.Area();
  DatabaseSnapshot out;
  out.bytes = ChunkedCopy<std::uint8_t>::Take(Whole(area.bytes), kByteChunk,
                                              earlier ? &earlier->bytes : nullptr);
  out.used = area.used;
  for (std::size_t k = 0; k < area.tables.size(); ++k) {
    out.usedCounts[k] = area.tables[k].usedCount;
    out.offsets[k] = ChunkedCopy<std::int32_t>::Take(Whole(area.tables[k].offsets), kSlotChunk,
                                                     earlier ? &earlier->offsets[k] : nullptr);
  }
  for (std::size_t k = 0; k < out.idMaps.size(); ++k) {
    out.idMaps[k] = ChunkedCopy<std::uint8_t>::Take(Whole(db.IdMaps()[k]), kByteChunk,
                                                    earlier ? &earlier->idMaps[k] : nullptr);
  }
  const NavigatorTree& tree = db.Navigator();
  out.nodes = ChunkedCopy<NavigatorTree::Node>::Take(Whole(tree.Nodes()), kNodeChunk,
                                                     earlier ? &earlier->nodes : nullptr);
  out.roots = tree.Children(kNoItem);
  return out;
}

void RestoreSnapshot(ChannelDatabase& db, const DatabaseSnapshot& snapshot) {
  RecordArea& area = db.Area();
  snapshot.bytes.CopyTo(area.bytes);
  area.used = snapshot.used;
  for (std::size_t k = 0; k < area.tables.size(); ++k) {
    area.tables[k].usedCount = snapshot.usedCounts[k];
    snapshot.offsets[k].CopyTo(area.tables[k].offsets);
  }
  for (std::size_t k = 0; k < snapshot.idMaps.size(); ++k)
    snapshot.idMaps[k].CopyTo(db.IdMaps()[k]);
  std::vector<NavigatorTree::Node> nodes;
  snapshot.nodes.CopyTo(nodes);
  db.Navigator().RestoreNodes(std::move(nodes), snapshot.roots);
  // Must come after the offsets are written. CopyTo may refill the same buffer, so AllocNode would
  // otherwise keep free tails cached from the replaced table.
  db.TablesReplaced();
}

std::size_t HeldBytes(std::span<const DatabaseSnapshot* const> snapshots) {
  std::unordered_set<const void*> seen;
  std::size_t total = 0;
  for (const DatabaseSnapshot* snapshot : snapshots) {
    // The set holds snapshot and chunk addresses alike; a snapshot listed twice adds nothing the
    // second time.
    if (!seen.insert(snapshot).second) continue;
    total += sizeof *snapshot + snapshot->roots.capacity() * sizeof(ItemId);
    Count(snapshot->bytes, seen, total);
    for (const auto& table : snapshot->offsets)
      Count(table, seen, total);
    for (const auto& map : snapshot->idMaps)
      Count(map, seen, total);
    Count(snapshot->nodes, seen, total);
  }
  return total;
}

}  // namespace kestravin
