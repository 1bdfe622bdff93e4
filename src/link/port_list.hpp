// The serial ports the editor offers, numbered from 1 as "COM%d" was: the paths in
// KESTRAVIN_PORTS when it is set, otherwise the machine's serial devices in a stable order.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestravin {

struct PortEntry {
  std::string path;
  std::string description;
};

// KESTRAVIN_PORTS (colon-separated) when set; otherwise the targets of /dev/serial/by-id,
// then ttyUSB*, ttyACM*, and the ttyS* whose UART exists, each device once.
std::vector<PortEntry> ListPorts();

// A port given as a 1-based number of the list or as a device path.
std::optional<std::string> ResolvePort(const std::string& port,
                                       const std::vector<PortEntry>& ports);

// The 1-based number of the first port of the list that opens; 1 when none does.
int FirstOpenable(const std::vector<PortEntry>& ports);

// "COM1 (/dev/ttyUSB0)": how the Configuration dialog names the N-th port.
std::string PortLabel(int number, const PortEntry& port);

}  // namespace kestravin
