// What a download sends: the chunk table of the upgrade file, the chunks chosen from it, and
// the plan that lays the receiver's new image out of its own chunks (moved) and the file's
// chosen chunks (transferred).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/stb_info.hpp"
#include "support/prompter.hpp"

namespace kestravin {

inline constexpr std::size_t kMaxFileChunks = 16;
inline constexpr const char* kAllCodeName = "allcode";

struct FileChunkEntry {
  std::uint32_t id = 0;
  std::uint32_t length = 0;
  std::uint32_t next = 0;
  std::uint64_t offset = 0;  // in the file
  bool selected = false;
  std::string name;
};

enum class FileTableProblem { None, InvalidChain, TooManyChunks };

struct FileChunkTable {
  int scanCount = 0;  // the chain walk's count: 0 unless the whole chain is valid
  std::vector<FileChunkEntry> entries;
  FileTableProblem problem = FileTableProblem::None;
};

// The table of an upgrade file's bytes. Entry 0 becomes "allcode": from the file's second
// chunk to the end of the next-to-last chunk's contents. A chain that is not valid, or one of
// more than 16 chunks, gives an empty table and says which.
FileChunkTable ReadFileChunkTable(std::span<const std::uint8_t> file);

// Marks the default and user database chunks after the first, as the boxes say.
void SelectChunks(FileChunkTable& table, ChunkChoice choice);

enum class PlanKind { Move, Transfer };

struct PlanEntry {
  PlanKind kind = PlanKind::Move;
  std::size_t index = 0;       // receiver chunk (move) or file entry (transfer)
  std::uint32_t slotSize = 0;  // the chunk's next: its room in the new image, 0 for the last
};

struct DownloadPlan {
  std::vector<PlanEntry> entries;    // in receiver order; entry 0 is neither moved nor sent
  std::uint64_t layoutTotal = 0;     // the new image after the receiver's first chunk
  std::uint64_t transferTotal = 0;   // bytes moved and sent, for the progress bar
  std::vector<std::size_t> missing;  // selected file entries the receiver has no slot for
};

// One move per receiver chunk, then each selected file entry takes the place of the first
// receiver chunk after the first with its id.
DownloadPlan BuildPlan(const FileChunkTable& table, const StbInfo& info);

// Whether the new image fits the receiver's flash: first slot plus layout total.
bool PlanFits(const DownloadPlan& plan, const StbInfo& info);

}  // namespace kestravin
