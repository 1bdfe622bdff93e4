#include "support/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "support/temporary_file.hpp"

namespace kestravin {
namespace {

std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

// "WHAT "PATH": CAUSE", or ""PATH": CAUSE" without a what.
IoResult Errno(const std::string& what, const std::string& path) {
  const std::string cause = std::strerror(errno);
  return IoResult::Failure((what.empty() ? "" : what + " ") + Quoted(path) + ": " + cause);
}

std::string NotRegular(mode_t mode) {
  if (S_ISDIR(mode)) return std::strerror(EISDIR);
  if (S_ISFIFO(mode)) return "not a regular file (a FIFO)";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "not a regular file (a device)";
  if (S_ISSOCK(mode)) return "not a regular file (a socket)";
  return "not a regular file";
}

std::string TooLarge() {
  return "larger than " + std::to_string(kMaxInputFileSize >> 20) + " MiB, more than is read";
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// New files get the mode a plain create would give; replaced files keep theirs.
void MatchMode(int fd, const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    ::fchmod(fd, st.st_mode & 07777);
    return;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
}

}  // namespace

IoResult ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out) {
  out.clear();
  // Without O_NONBLOCK a FIFO would wait here for a writer that may never come.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Errno("", path);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    IoResult failed = Errno("", path);
    ::close(fd);
    return failed;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return IoResult::Failure(Quoted(path) + ": " + NotRegular(st.st_mode));
  }
  if (static_cast<std::uint64_t>(st.st_size) > kMaxInputFileSize) {
    ::close(fd);
    return IoResult::Failure(Quoted(path) + ": " + TooLarge());
  }
  out.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      IoResult failed = Errno("", path);
      ::close(fd);
      out.clear();
      return failed;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // A file that shrank while it was read is taken as it now is.
  out.resize(done);
  return {};
}

IoResult ReadStandardInput(std::vector<std::uint8_t>& out) {
  out.clear();
  std::uint8_t block[65536];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const std::string cause = std::strerror(errno);
      out.clear();
      return IoResult::Failure("standard input: " + cause);
    }
    if (n == 0) return {};
    if (out.size() + static_cast<std::size_t>(n) > kMaxInputFileSize) {
      out.clear();
      return IoResult::Failure("standard input: " + TooLarge());
    }
    out.insert(out.end(), block, block + n);
  }
}

std::size_t FirstLineLongerThan(std::string_view text, std::size_t limit) {
  std::size_t line = 1;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    if (end > limit) return line;
    text.remove_prefix(std::min(end + 1, text.size()));
    ++line;
  }
  return 0;
}

namespace {

// Where a write to `path` lands: the file a symbolic link names, else `path` itself.
std::string WriteTarget(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path target = path;
  std::error_code error;
  // A link may name a file that does not exist yet; the save makes it. A loop stops at the
  // kernel's own bound on links.
  for (int hops = 0; hops < 40 && fs::is_symlink(target, error); ++hops) {
    const fs::path next = fs::read_symlink(target, error);
    if (error) break;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target.lexically_normal().string();
}

// Only a regular file is replaced, or a name where nothing is yet: a FIFO, a device or a
// folder would be swapped for a plain file, and a link that still is one after WriteTarget
// is a loop. `shown` is the path as the user gave it.
IoResult CheckReplaceable(const std::string& target, const std::string& shown) {
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0) {
    if (errno == ENOENT) return {};  // a new file
    return Errno("", shown);
  }
  if (S_ISLNK(st.st_mode)) return IoResult::Failure(Quoted(shown) + ": " + std::strerror(ELOOP));
  if (!S_ISREG(st.st_mode)) return IoResult::Failure(Quoted(shown) + ": " + NotRegular(st.st_mode));
  // The write bits count even for root: a file marked read-only is meant to stay as it is.
  if ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) {
    return IoResult::Failure(Quoted(target) + " is read-only");
  }
  return {};
}

}  // namespace

IoResult CheckWritable(const std::string& path) {
  if (path.empty()) return IoResult::Failure("No file name given");
  const std::string target = WriteTarget(path);
  if (IoResult replaceable = CheckReplaceable(target, path); !replaceable) return replaceable;
  const TemporaryFile probe(target);
  if (probe.Fd() < 0) return Errno("Cannot create a file in the folder of", path);
  return {};
}

IoResult WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (path.empty()) return IoResult::Failure("No file name given");
  // A link stays a link: the file it points to is the one replaced.
  const std::string target = WriteTarget(path);
  if (IoResult replaceable = CheckReplaceable(target, path); !replaceable) return replaceable;
  RemoveStaleTemporaries(target);
  TemporaryFile temp(target);
  if (temp.Fd() < 0) return Errno("Cannot create a file in the folder of", path);
  MatchMode(temp.Fd(), target);
  if (!WriteAll(temp.Fd(), bytes) || ::fsync(temp.Fd()) != 0) return Errno("Cannot write", path);
  if (!temp.CloseAndRename(target)) return Errno("Cannot replace", path);
  // Make the rename itself durable.
  const int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

}  // namespace kestravin
