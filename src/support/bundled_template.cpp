/*
 * Finds the bundled template by climbing one, then two, folders above the program's folder and
 * testing each candidate with stat; the first that exists wins.
 */
#include "support/bundled_template.hpp"

#include <sys/stat.h>

#include "support/config_paths.hpp"

namespace kestravin {

bool PathExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::string BundledTemplatePath() {
  const std::string tail = std::string("/share/kestravin/") + kBundledTemplateName;
  std::string folder = ProgramFolder();
  for (int up = 0; up < 2; ++up) {
    const auto slash = folder.rfind('/');
    // A folder with no slash, or one directly under the root, ends the climb, so "/" itself is
    // never tried.
    if (slash == std::string::npos || slash == 0) break;
    folder.resize(slash);
    if (PathExists(folder + tail)) return folder + tail;
  }
  return {};
}

}  // namespace kestravin
