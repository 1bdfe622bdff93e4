// The temporary file a save writes before it renames it over its target. It lies beside the
// target as ".NAME.kestravin-XXXXXX", so one left by a killed program is known at the next
// save of the same target; SIGINT or SIGTERM while it exists removes it before the program
// ends. The file is held under an advisory lock (flock) until it is renamed, so that a second
// program saving the same target at the same time leaves it alone.
#pragma once

#include <string>

namespace kestravin {

class TemporaryFile {
 public:
  // Creates the file beside `target`; Fd() is negative when that failed (errno says why).
  explicit TemporaryFile(const std::string& target);
  ~TemporaryFile();  // removes the file unless it was renamed over the target
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int Fd() const { return fd_; }
  const std::string& Path() const { return path_; }
  // Closes the file and renames it over the target; false (errno says why) when either failed.
  bool CloseAndRename(const std::string& target);

 private:
  int fd_ = -1;
  std::string path_;
};

// ".NAME.kestravin-" for the target FOLDER/NAME: what each of its temporary files begins with.
std::string TemporaryPrefix(const std::string& target);
// Removes what earlier saves of `target` left behind: the temporary files no live program
// holds locked.
void RemoveStaleTemporaries(const std::string& target);

}  // namespace kestravin
