#include "link/port_lock.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace kestravin {
namespace {

constexpr const char* kLockFolder = "/run/lock";

// The device behind a link (a /dev/serial/by-id name), so that both names share one lock.
std::string RealDevice(const std::string& device) {
  char real[PATH_MAX];
  return ::realpath(device.c_str(), real) != nullptr ? std::string(real) : device;
}

bool Alive(int pid) {
  return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

std::string ProcessName(int pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

// The process id in a lock file: ASCII, maybe padded with blanks; 0 when there is none.
int LockOwner(const std::string& path) {
  std::ifstream in(path);
  long pid = 0;
  if (!(in >> pid) || pid <= 0 || pid > INT_MAX) return 0;
  return static_cast<int>(pid);
}

// A process with the device among its open files, other than this one.
std::optional<PortHolder> ScanOpenFiles(const std::string& device) {
  struct stat wanted {};
  if (::stat(device.c_str(), &wanted) != 0) return std::nullopt;
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return std::nullopt;
  std::optional<PortHolder> found;
  while (!found) {
    const dirent* entry = ::readdir(proc);
    if (entry == nullptr) break;
    const int pid = std::atoi(entry->d_name);
    if (pid <= 0 || pid == ::getpid()) continue;
    const std::string fds = std::string("/proc/") + entry->d_name + "/fd";
    DIR* dir = ::opendir(fds.c_str());
    if (dir == nullptr) continue;
    while (const dirent* fd = ::readdir(dir)) {
      struct stat st {};
      if (fd->d_name[0] == '.' || ::stat((fds + "/" + fd->d_name).c_str(), &st) != 0) continue;
      if (S_ISCHR(st.st_mode) && st.st_rdev == wanted.st_rdev) {
        found = PortHolder{pid, ProcessName(pid)};
        break;
      }
    }
    ::closedir(dir);
  }
  ::closedir(proc);
  return found;
}

}  // namespace

std::string LockFilePath(const std::string& device, const std::string& folder) {
  std::string name = RealDevice(device);
  if (name.starts_with("/dev/")) {
    name.erase(0, 5);
  } else if (const auto slash = name.rfind('/'); slash != std::string::npos) {
    name.erase(0, slash + 1);
  }
  for (char& c : name)
    if (c == '/') c = '_';
  return folder + "/LCK.." + name;
}

bool PortLock::Take(const std::string& device, PortHolder& holder) {
  Release();
  if (::access(kLockFolder, W_OK) != 0) return true;
  const std::string path = LockFilePath(device, kLockFolder);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      char text[16];
      const int n = std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(::getpid()));
      const bool written = ::write(fd, text, static_cast<std::size_t>(n)) == n;
      ::close(fd);
      if (!written) {
        ::unlink(path.c_str());
        return true;
      }
      path_ = path;
      return true;
    }
    if (errno != EEXIST) return true;  // no lock to be had: the exclusive mode still guards
    const int owner = LockOwner(path);
    if (Alive(owner)) {
      holder = {owner, ProcessName(owner)};
      return false;
    }
    ::unlink(path.c_str());  // left by a program that is gone
  }
  return true;
}

void PortLock::Release() {
  if (path_.empty()) return;
  // Only a lock that is still this process's own is removed.
  if (LockOwner(path_) == ::getpid()) ::unlink(path_.c_str());
  path_.clear();
}

std::optional<PortHolder> FindPortHolder(const std::string& device) {
  const int owner = LockOwner(LockFilePath(device));
  if (Alive(owner)) return PortHolder{owner, ProcessName(owner)};
  return ScanOpenFiles(device);
}

}  // namespace kestravin
