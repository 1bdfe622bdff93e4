/*
 * Turns an errno from opening a serial device into a PortProblem: a fault kind plus a sentence
 * that names the device and, where it can, says what to do. OpenErrorProblem sorts the error into
 * permission, busy, gone, not-serial or other. For permission, PermissionProblem reads the
 * device's owner, group and mode and this process's groups to pick one of three sentences. For
 * busy, FindPortHolder is asked who holds the port. FaultWords gives the short word for each
 * fault.
 */
#include "link/port_problem.hpp"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace kestravin {
namespace {

// Falls back to the numeric id when the group database has no entry, so the sentence still names a
// group.
std::string GroupName(gid_t gid) {
  const group* g = ::getgrgid(gid);
  return g != nullptr ? std::string(g->gr_name) : std::to_string(gid);
}

// Whether this process runs with `gid` among its groups.
bool InGroup(gid_t gid) {
  // The effective group is checked first because getgroups need not include it. The first
  // getgroups call only asks for the count. If the list changes size between the two calls, the
  // second call returns another number and the answer is no.
  if (::getegid() == gid) return true;
  const int n = ::getgroups(0, nullptr);
  std::vector<gid_t> groups(n > 0 ? static_cast<std::size_t>(n) : 0);
  if (n > 0 && ::getgroups(n, groups.data()) != n) return false;
  for (gid_t g : groups)
    if (g == gid) return true;
  return false;
}

// Whether the user is listed as a member of `gid` (added, but not in this login yet).
bool ListedInGroup(gid_t gid) {
  // Reads the group database rather than this process's credentials, so it also sees a membership
  // that was added after this login began.
  const passwd* user = ::getpwuid(::geteuid());
  const group* g = ::getgrgid(gid);
  if (user == nullptr || g == nullptr) return false;
  for (char** member = g->gr_mem; *member != nullptr; ++member)
    if (std::strcmp(*member, user->pw_name) == 0) return true;
  return false;
}

PortProblem PermissionProblem(const std::string& device) {
  PortProblem problem{PortFault::PermissionDenied, {}};
  struct stat st {};
  // Without a stat result, neither owner nor group is known, so only the bare sentence can be
  // given.
  if (::stat(device.c_str(), &st) != 0) {
    problem.cause = "Permission denied: " + device + " may not be opened by you.";
    return problem;
  }
  const std::string group = GroupName(st.st_gid);
  // Group advice only helps when the group may both read and write: mode 0660 qualifies, 0600 and
  // 0640 do not.
  const bool groupMayUse = (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
  // If the group cannot open the device, or this process is already in the group, joining it would
  // change nothing, so only the owner uid and the group are shown.
  if (!groupMayUse || InGroup(st.st_gid)) {
    problem.cause = "Permission denied: " + device + " may not be opened by you (owner uid " +
                    std::to_string(st.st_uid) + ", group " + group + ").";
  } else if (ListedInGroup(st.st_gid)) {
    problem.cause = "Permission denied: " + device + " belongs to the group " + group +
                    ", which you were added to but this login is not in yet. Log out and in " +
                    "again.";
  } else {
    problem.cause = "Permission denied: " + device + " belongs to the group " + group +
                    ", which you are not in. Add yourself with `sudo usermod -aG " + group +
                    " $USER` and log in again.";
  }
  return problem;
}

}  // namespace

// EACCES and EPERM both count as permission faults, and ENOENT, ENODEV and ENXIO all mean the
// device is not there. Any other errno keeps its system text under Other.
PortProblem OpenErrorProblem(const std::string& device, int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return PermissionProblem(device);
    case EBUSY:
      return BusyProblem(device, FindPortHolder(device));
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return GoneProblem(device);
    case EISDIR:
      return NotSerialProblem(device, "a folder");
    default:
      return {PortFault::Other, device + ": " + std::strerror(error)};
  }
}

PortProblem BusyProblem(const std::string& device, const std::optional<PortHolder>& holder) {
  std::string cause = device + " is in use by another program";
  if (holder) {
    cause += " (process " + std::to_string(holder->pid);
    cause += holder->name.empty() ? ")" : ", " + holder->name + ")";
  }
  return {PortFault::Busy, cause};
}

PortProblem GoneProblem(const std::string& device) {
  return {PortFault::Gone, device + " is not there (was the cable unplugged?)"};
}

PortProblem NotSerialProblem(const std::string& device, const std::string& what) {
  return {PortFault::NotSerial, device + " is not a serial port (" + what + ")"};
}

std::string FaultWords(PortFault fault) {
  switch (fault) {
    case PortFault::None:
      return "";
    case PortFault::PermissionDenied:
      return "permission denied";
    case PortFault::Busy:
      return "busy";
    case PortFault::Gone:
      return "not there";
    case PortFault::NotSerial:
      return "not a serial port";
    case PortFault::Other:
      return "cannot be opened";
  }
  // Reached only for a value that is none of the enumerators.
  return "";
}

}  // namespace kestravin
