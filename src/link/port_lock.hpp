// The UUCP lock file of a serial port in /run/lock ("LCK..ttyUSB0" holding the owner's process
// id), so that two programs that honour it cannot talk over each other on one line. Where the
// folder cannot be written, no lock is taken and the port's exclusive mode alone guards it.
#pragma once

#include <optional>
#include <string>

namespace kestravin {

// A process that holds a port: its id and, when /proc tells, its name.
struct PortHolder {
  int pid = 0;
  std::string name;
};

class PortLock {
 public:
  PortLock() = default;
  ~PortLock() { Release(); }
  PortLock(const PortLock&) = delete;
  PortLock& operator=(const PortLock&) = delete;

  // Takes the lock of `device`; a lock left by a process that is gone is taken over. False,
  // with the holder, when a live process holds it.
  bool Take(const std::string& device, PortHolder& holder);
  void Release();

 private:
  std::string path_;  // the lock file this port wrote; empty when none is held
};

// The lock file of `device` in `folder`: the device's name under /dev with '/' as '_'.
std::string LockFilePath(const std::string& device, const std::string& folder = "/run/lock");

// The process named in `device`'s lock file when it is alive, else one whose open files
// include the device (as far as /proc lets this process see).
std::optional<PortHolder> FindPortHolder(const std::string& device);

}  // namespace kestravin
