// Why a serial port did not open, or stopped working, in words that say what to do: the
// second line under "Can not open serial port!".
#pragma once

#include <optional>
#include <string>

#include "link/port_lock.hpp"

namespace kestravin {

enum class PortFault {
  None,
  PermissionDenied,
  Busy,
  Gone,
  NotSerial,
  Other,
};

struct PortProblem {
  PortFault fault = PortFault::None;
  std::string cause;  // a sentence naming the device
};

// The problem behind `error` (an errno of open) on `device`.
PortProblem OpenErrorProblem(const std::string& device, int error);
// Another program holds the device; `holder` when the lock file or /proc tells who.
PortProblem BusyProblem(const std::string& device, const std::optional<PortHolder>& holder);
// The device vanished or hung up: an unplugged adapter.
PortProblem GoneProblem(const std::string& device);
// The path opened but is no serial line: `what` says what it is instead.
PortProblem NotSerialProblem(const std::string& device, const std::string& what);

// The short word for a fault, as `ports --probe` prints it: "permission denied", "busy", ...
std::string FaultWords(PortFault fault);

}  // namespace kestravin
