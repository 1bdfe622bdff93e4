// Whole-file reads and atomic whole-file writes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kestravin {

// Success, or the reason of a failure in words a user can act on.
struct IoResult {
  bool ok = true;
  std::string reason;

  explicit operator bool() const { return ok; }
  static IoResult Failure(std::string why) { return {false, std::move(why)}; }
};

// Reads a regular file whole; anything else (a FIFO, a device, a folder) is refused at once
// with the path and why, never waited on.
IoResult ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out);

// Writes a temporary file beside `path`, flushes and syncs it, then renames it over `path`.
// On failure the old file is left as it was and the temporary file is removed. A file the user
// may not write is refused ("… is read-only"); a symbolic link is written through to its target.
IoResult WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// Whether WriteFileAtomically could replace `path`, found without changing it.
IoResult CheckWritable(const std::string& path);

}  // namespace kestravin
