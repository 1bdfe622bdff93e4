// The simulated receiver's run: the monitor served over a pseudo-terminal, paced like a
// serial line, until the exit sequence, a reboot, the hangup fault or a signal.
#pragma once

#include <string>

#include "link/line_log.hpp"
#include "receiver_monitor.hpp"

namespace kestravin::stbsim {

struct SimulatorOptions {
  unsigned baud = 0;          // 0: as fast as the terminal takes it
  bool keepRunning = false;   // a reboot restarts the monitor instead of ending the run
  LineLog* record = nullptr;  // every byte read (>) and written (<), when given
};

// Opens the line, prints its device path on the first line of stdout and serves `monitor`.
// Returns the process exit status.
int RunSimulator(ReceiverMonitor& monitor, const SimulatorOptions& options);

}  // namespace kestravin::stbsim
