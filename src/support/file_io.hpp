// Whole-file reads and atomic whole-file writes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestravin {

// Success, or the reason of a failure in words a user can act on.
struct IoResult {
  bool ok = true;
  std::string reason;

  explicit operator bool() const { return ok; }
  static IoResult Failure(std::string why) { return {false, std::move(why)}; }
};

// The most any input file is read: far above a flash image, a satellites.xml or a script,
// far below what would take the machine's memory.
inline constexpr std::uint64_t kMaxInputFileSize = std::uint64_t{64} << 20;
// The longest line of a script or a CSV file.
inline constexpr std::size_t kMaxInputLine = std::size_t{1} << 20;

// Reads a regular file whole; anything else (a FIFO, a device, a folder) is refused at once
// with the path and why, never waited on, and so is a file above kMaxInputFileSize. A read
// error fails: a file is never taken cut short.
IoResult ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out);

// Reads standard input to its end, at most kMaxInputFileSize bytes.
IoResult ReadStandardInput(std::vector<std::uint8_t>& out);

// The 1-based number of the first line longer than `limit` bytes, or 0 when there is none.
std::size_t FirstLineLongerThan(std::string_view text, std::size_t limit);

// Writes a temporary file beside `path`, flushes and syncs it, then renames it over `path`.
// On failure the old file is left as it was and the temporary file is removed. A file the user
// may not write is refused ("… is read-only"); a symbolic link is written through to its target.
IoResult WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// Whether WriteFileAtomically could replace `path`, found without changing it.
IoResult CheckWritable(const std::string& path);

}  // namespace kestravin
