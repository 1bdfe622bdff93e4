/*
 * Turns an upgrade file's bytes into a chunk table, marks the chosen database chunks, and lays out
 * the receiver's new image from that table and the receiver's own chunk list. ReadFileChunkTable
 * comes first, then SelectChunks, since BuildPlan transfers only selected entries; PlanFits then
 * checks the plan's totals against the receiver's flash size.
 */
#include "link/download_plan.hpp"

#include "image/chunk_chain.hpp"

namespace kestravin {
namespace {

// A chunk's bytes, its 16 leading header bytes included.
std::uint64_t ChunkBytes(std::uint32_t length) {
  // For example, a length of 100 gives 116 bytes.
  return std::uint64_t{length} + 16;
}

std::uint64_t SlotOrBytes(std::uint32_t slot, std::uint32_t length) {
  // A next of 0 marks the last chunk, whose room is only its own bytes: slot 0 with length 100
  // gives 116.
  return slot != 0 ? slot : ChunkBytes(length);
}

}  // namespace

FileChunkTable ReadFileChunkTable(std::span<const std::uint8_t> file) {
  FileChunkTable table;
  std::vector<FileChunkEntry> entries;
  // Each entry starts unselected. A scan count of 0 means the chain is invalid, so nothing
  // collected is kept.
  table.scanCount = WalkChunkChain(file, [&entries](std::size_t offset, const ChunkHeader& h) {
    entries.push_back({h.id, h.length, h.next, offset, false, h.name});
  });
  if (table.scanCount == 0) {
    table.problem = FileTableProblem::InvalidChain;
    return table;
  }
  if (entries.size() > kMaxFileChunks) {
    table.problem = FileTableProblem::TooManyChunks;
    return table;
  }
  // Entry 0 stands for everything from the second chunk to the end of the next-to-last one.
  FileChunkEntry& all = entries.front();
  all.name = kAllCodeName;
  // The second chunk starts where the first chunk's next points.
  all.offset = all.next;
  if (entries.size() >= 2) {
    const FileChunkEntry& last = entries[entries.size() - 2];
    // The span runs from the second chunk's start to the next-to-last entry's offset plus its
    // length plus 128.
    all.length = static_cast<std::uint32_t>(last.offset + last.length + 128 - all.next);
  } else {
    all.length = 0;
  }
  table.entries = std::move(entries);
  return table;
}

void SelectChunks(FileChunkTable& table, ChunkChoice choice) {
  for (std::size_t i = 0; i < table.entries.size(); ++i) {
    FileChunkEntry& e = table.entries[i];
    // Entry 0 is "allcode" but still carries the first chunk's id, so i > 0 keeps it from ever
    // being selected.
    e.selected = i > 0 && ((e.id == kDefaultDbChunkId && choice.defaultChunk) ||
                           (e.id == kUserDbChunkId && choice.userChunk));
  }
}

DownloadPlan BuildPlan(const FileChunkTable& table, const StbInfo& info) {
  DownloadPlan plan;
  // The plan starts with every receiver chunk moved, each keeping its own next as its slot.
  for (std::size_t k = 0; k < info.chunks.size(); ++k)
    plan.entries.push_back({PlanKind::Move, k, info.chunks[k].next});
  for (std::size_t i = 1; i < table.entries.size(); ++i) {
    const FileChunkEntry& file = table.entries[i];
    if (!file.selected) continue;
    bool placed = false;
    // The receiver's first chunk stays as it is; a chunk placed there would never be sent.
    for (std::size_t p = 1; p < plan.entries.size() && !placed; ++p) {
      PlanEntry& e = plan.entries[p];
      if (e.kind != PlanKind::Move || info.chunks[e.index].id != file.id) continue;
      // The transferred chunk's slot becomes the file chunk's next.
      e = {PlanKind::Transfer, i, file.next};
      placed = true;
    }
    // A selected chunk whose id the receiver lacks (after its first chunk) is reported, not sent.
    if (!placed) plan.missing.push_back(i);
  }
  // Entry 0 counts in neither total. Layout uses slots but transfer uses real bytes: a moved chunk
  // with next 0x2000 and length 0x100 adds 0x2000 and 0x110.
  for (std::size_t p = 1; p < plan.entries.size(); ++p) {
    const PlanEntry& e = plan.entries[p];
    const std::uint32_t length =
        e.kind == PlanKind::Move ? info.chunks[e.index].length : table.entries[e.index].length;
    plan.layoutTotal += SlotOrBytes(e.slotSize, length);
    plan.transferTotal += ChunkBytes(length);
  }
  return plan;
}

bool PlanFits(const DownloadPlan& plan, const StbInfo& info) {
  // An empty plan has no first slot, so only the layout total counts.
  const std::uint64_t first = plan.entries.empty() ? 0 : plan.entries.front().slotSize;
  return first + plan.layoutTotal <= info.flashSize;
}

}  // namespace kestravin
