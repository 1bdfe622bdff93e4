// The logic of the "Configuration" dialog and of the port number at start-up: which ports are
// offered, which one is selected, and what OK stores. The number is 1-based in the port list.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "link/port_list.hpp"

namespace kestravin {

inline constexpr int kOfferedPorts = 8;  // port numbers 1 to 8, as "COM1" to "COM8" were
inline constexpr int kBaudRate = 115200;

// Whether the port at a device path opens; CanOpen, or a stand-in in tests.
using PortProbe = std::function<bool(const std::string& device)>;

// The stored number when its port opens, else the first of 1..8 that opens, else 1.
int SettlePortNumber(int stored, const std::vector<PortEntry>& ports, const PortProbe& probe);

struct SerialPortChoice {
  int number;
  std::string label;  // "COM1 (/dev/ttyUSB0)"
  std::string path = {};
};

class SerialPortForm {
 public:
  SerialPortForm(int current, std::vector<PortEntry> ports, PortProbe probe);

  // The ports of 1..8 that open, in order.
  const std::vector<SerialPortChoice>& Choices() const { return choices_; }
  // The entry of the current number; -1 when it is not offered.
  int SelectedRow() const { return selected_; }
  // The port number OK stores for the selected entry: 1 when none is selected.
  static int NumberOf(const std::vector<SerialPortChoice>& choices, int row);

  // The lists the dialog only displays.
  static const std::vector<std::string>& BitRates();
  static const std::vector<std::string>& Parities();
  static const std::vector<std::string>& DataBits();
  static const std::vector<std::string>& StopBits();

 private:
  std::vector<SerialPortChoice> choices_;
  int selected_ = -1;
};

}  // namespace kestravin
