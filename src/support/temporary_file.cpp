#include "support/temporary_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace kestravin {
namespace {

constexpr std::string_view kMarker = ".kestravin-";
constexpr std::size_t kRandomPart = 6;  // mkstemp's XXXXXX

// What the signal handler may touch: a fixed buffer and a flag.
std::array<char, PATH_MAX> g_temporary{};
volatile sig_atomic_t g_armed = 0;
struct sigaction g_oldInt {};
struct sigaction g_oldTerm {};

extern "C" void RemoveTemporaryAndEnd(int signal) {
  if (g_armed != 0) ::unlink(g_temporary.data());
  g_armed = 0;
  // Whatever the program did on this signal before the save, it does now.
  ::sigaction(SIGINT, &g_oldInt, nullptr);
  ::sigaction(SIGTERM, &g_oldTerm, nullptr);
  ::raise(signal);
}

void Arm(const std::string& path) {
  if (path.size() >= g_temporary.size()) return;
  std::memcpy(g_temporary.data(), path.c_str(), path.size() + 1);
  g_armed = 1;
  struct sigaction action {};
  action.sa_handler = RemoveTemporaryAndEnd;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &g_oldInt);
  ::sigaction(SIGTERM, &action, &g_oldTerm);
}

void Disarm() {
  if (g_armed == 0) return;
  g_armed = 0;
  ::sigaction(SIGINT, &g_oldInt, nullptr);
  ::sigaction(SIGTERM, &g_oldTerm, nullptr);
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Beside(const std::string& target, const std::string& name) {
  const auto slash = target.rfind('/');
  return slash == std::string::npos ? name : target.substr(0, slash + 1) + name;
}

constexpr int kCreateAttempts = 8;
constexpr int kRemovedMeanwhile = -2;

// Creates the file from the mkstemp pattern and locks it. Another save may find it between
// the two and take it for a leftover: then it is gone once the lock is had, and the caller
// makes another.
int CreateLocked(std::string& path) {
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) break;
  }
  if (::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
  ::close(fd);
  return kRemovedMeanwhile;
}

}  // namespace

std::string TemporaryPrefix(const std::string& target) {
  return "." + NameOf(target) + std::string(kMarker);
}

// A temporary file whose lock can be had belongs to no live save: its program ended before
// the rename. One that is locked is another program's save of the same target, at work.
void RemoveIfUnlocked(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
  ::close(fd);
}

void RemoveStaleTemporaries(const std::string& target) {
  const std::string prefix = TemporaryPrefix(target);
  DIR* folder = ::opendir(FolderOf(target).c_str());
  if (folder == nullptr) return;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (name.size() == prefix.size() + kRandomPart && name.starts_with(prefix)) {
      RemoveIfUnlocked(Beside(target, std::string(name)));
    }
  }
  ::closedir(folder);
}

TemporaryFile::TemporaryFile(const std::string& target)
    : path_(Beside(target, TemporaryPrefix(target) + "XXXXXX")) {
  // Signals wait until the handler knows the name it may have to remove.
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGINT);
  sigaddset(&block, SIGTERM);
  ::pthread_sigmask(SIG_BLOCK, &block, &old);
  const std::string pattern = path_;
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    path_ = pattern;
    fd_ = CreateLocked(path_);
    if (fd_ != kRemovedMeanwhile) break;
  }
  if (fd_ >= 0) {
    Arm(path_);
  } else {
    if (fd_ == kRemovedMeanwhile) errno = EAGAIN;
    fd_ = -1;
    path_.clear();
  }
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

TemporaryFile::~TemporaryFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!path_.empty()) ::unlink(path_.c_str());
  Disarm();
}

bool TemporaryFile::CloseAndRename(const std::string& target) {
  // Renamed while still locked: closed first, the file would look stale to another save.
  if (::rename(path_.c_str(), target.c_str()) != 0) return false;
  Disarm();
  path_.clear();
  const int fd = fd_;
  fd_ = -1;
  return ::close(fd) == 0;
}

}  // namespace kestravin
