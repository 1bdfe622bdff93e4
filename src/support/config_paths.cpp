/*
 * Builds the editor's file locations from the environment and the running program's path; XDG
 * variables count only when absolute, and a missing HOME falls back to the current folder.
 */
#include "support/config_paths.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kestravin {
namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

std::string ConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/Kestravin";
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : ".") + "/.config/Kestravin";
}

std::string BackupFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/Kestravin/backups";
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : ".") + "/.local/share/Kestravin/backups";
}

std::string ProgramFolder() {
  std::string exe(4096, '\0');
  // One byte is held back because readlink writes no terminator; a failed or empty read gives ".".
  const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size() - 1);
  if (n <= 0) return ".";
  exe.resize(static_cast<std::size_t>(n));
  const auto slash = exe.rfind('/');
  // A program at /usr/bin/tool gives /usr/bin; one directly under the root gives "/".
  return slash == std::string::npos || slash == 0 ? "/" : exe.substr(0, slash);
}

std::string CompiledTemplateWritePath() {
  return ConfigFolder() + "/" + kCompiledTemplateName;
}

std::string CompiledTemplateReadPath() {
  const std::string own = CompiledTemplateWritePath();
  if (Exists(own)) return own;
  const std::string beside = ProgramFolder() + "/" + kCompiledTemplateName;
  return Exists(beside) ? beside : own;
}

bool EnsureFolder(const std::string& folder) {
  if (folder.empty()) return false;
  // Each prefix ending before a slash, then the whole path, is made in turn: for /a/b that is /a,
  // then /a/b.
  for (std::size_t i = 1; i <= folder.size(); ++i) {
    if (i == folder.size() || folder[i] == '/') {
      const std::string part = folder.substr(0, i);
      // A part that already exists passes; the closing stat then requires the result to be a
      // folder.
      if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
  }
  struct stat st {};
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace kestravin
