// The name a backup of the receiver's flash gets unless the user gives another: the moment it
// was offered, so that backups sort by time and never overwrite each other.
#pragma once

#include <ctime>
#include <string>

namespace kestravin {

// "receiver-20240131-235959.bin" for the local time `when`.
std::string BackupFileName(const std::tm& when);

}  // namespace kestravin
