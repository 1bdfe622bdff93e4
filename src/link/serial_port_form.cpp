/*
 * Settles the port number used at start-up and fills the configuration dialog's port list.
 * SettlePortNumber keeps the stored number when its port opens and otherwise falls back. The form
 * offers each of the first eight ports that opens and selects the row of the settled number.
 * Numbers are 1-based positions in the port list, and the probe is called afresh for every check.
 */
#include "link/serial_port_form.hpp"

#include <algorithm>

namespace kestravin {
namespace {

// Out-of-range numbers, including 0 and negatives, count as not opening, and the probe is not
// called for them.
bool Opens(int number, const std::vector<PortEntry>& ports, const PortProbe& probe) {
  return number >= 1 && number <= static_cast<int>(ports.size()) &&
         probe(ports[static_cast<std::size_t>(number - 1)].path);
}

}  // namespace

int SettlePortNumber(int stored, const std::vector<PortEntry>& ports, const PortProbe& probe) {
  if (Opens(stored, ports, probe)) return stored;
  // Numbers past the end of the list fail in Opens, so with three ports only 1 to 3 can succeed.
  for (int number = 1; number <= kOfferedPorts; ++number) {
    if (Opens(number, ports, probe)) return number;
  }
  // Returns 1 even when port 1 does not open or the list is empty.
  return 1;
}

SerialPortForm::SerialPortForm(int current, std::vector<PortEntry> ports, PortProbe probe) {
  // Ten ports give numbers 1 to 8, and two ports give 1 and 2.
  const int offered = std::min<int>(kOfferedPorts, static_cast<int>(ports.size()));
  for (int number = 1; number <= offered; ++number) {
    if (probe(ports[static_cast<std::size_t>(number - 1)].path)) {
      const PortEntry& port = ports[static_cast<std::size_t>(number - 1)];
      choices_.push_back({number, PortLabel(number, port), port.path});
    }
  }
  // If the settled number came from the fallback of 1 while port 1 was not offered, no row matches
  // and selected_ stays -1.
  const int settled = SettlePortNumber(current, ports, probe);
  for (std::size_t row = 0; row < choices_.size(); ++row) {
    if (choices_[row].number == settled) selected_ = static_cast<int>(row);
  }
}

int SerialPortForm::NumberOf(const std::vector<SerialPortChoice>& choices, int row) {
  // A row outside the list, such as -1 for no selection, stores port 1.
  if (row < 0 || static_cast<std::size_t>(row) >= choices.size()) return 1;
  return choices[static_cast<std::size_t>(row)].number;
}

const std::vector<std::string>& SerialPortForm::BitRates() {
  static const std::vector<std::string> rates = {"110",   "300",   "600",   "1200",  "2400",
                                                 "4800",  "9600",  "14400", "19200", "38400",
                                                 "56000", "57600", "115200"};
  return rates;
}

const std::vector<std::string>& SerialPortForm::Parities() {
  static const std::vector<std::string> parities = {"None", "Even", "Odd", "Mark", "Space"};
  return parities;
}

const std::vector<std::string>& SerialPortForm::DataBits() {
  static const std::vector<std::string> bits = {"4", "5", "6", "7", "8"};
  return bits;
}

const std::vector<std::string>& SerialPortForm::StopBits() {
  static const std::vector<std::string> bits = {"1", "1.5", "2"};
  return bits;
}

}  // namespace kestravin
