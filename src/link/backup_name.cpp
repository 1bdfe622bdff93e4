/*
 * Formats a broken-down time as a backup file name, adding back the 1900 and one offsets that
 * std::tm removes from the year and month.
 */
#include "link/backup_name.hpp"

#include <cstdio>

namespace kestravin {

std::string BackupFileName(const std::tm& when) {
  char text[64];
  std::snprintf(text, sizeof text, "receiver-%04d%02d%02d-%02d%02d%02d.bin", when.tm_year + 1900,
                when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
  return text;
}

}  // namespace kestravin
