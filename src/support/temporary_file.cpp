#include "support/temporary_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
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

}  // namespace

std::string TemporaryPrefix(const std::string& target) {
  return "." + NameOf(target) + std::string(kMarker);
}

void RemoveStaleTemporaries(const std::string& target) {
  const std::string prefix = TemporaryPrefix(target);
  DIR* folder = ::opendir(FolderOf(target).c_str());
  if (folder == nullptr) return;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (name.size() == prefix.size() + kRandomPart && name.starts_with(prefix)) {
      ::unlink(Beside(target, std::string(name)).c_str());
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
  fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
  if (fd_ >= 0) {
    Arm(path_);
  } else {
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
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 || ::rename(path_.c_str(), target.c_str()) != 0) return false;
  Disarm();
  path_.clear();
  return true;
}

}  // namespace kestravin
