/*
 * Builds the numbered port list, either from the KESTRAVIN_PORTS variable or by scanning /dev, and
 * drops repeated paths so each port gets one number. ResolvePort and FirstOpenable then map
 * between those 1-based numbers and paths, and PortLabel formats an entry for display.
 */
#include "link/port_list.hpp"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "link/com_port.hpp"

namespace kestravin {
namespace {

namespace fs = std::filesystem;

// Names that share a prefix in natural order: ttyUSB2 before ttyUSB10.
bool NaturalLess(const std::string& a, const std::string& b) {
  // Shorter names sort first, which orders digits numerically only when the prefixes are equal:
  // ttyUSB2 has 7 characters and ttyUSB10 has 8.
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

std::vector<std::string> DeviceNames(const std::string& prefix) {
  std::vector<std::string> names;
  std::error_code ec;
  // Passing the error code makes a missing or unreadable folder give an empty list instead of
  // throwing.
  for (const auto& entry : fs::directory_iterator("/dev", ec)) {
    const std::string name = entry.path().filename().string();
    // A name must be longer than the prefix, so a bare "ttyS" is left out.
    if (name.rfind(prefix, 0) == 0 && name.size() > prefix.size()) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), NaturalLess);
  return names;
}

// A ttyS node exists for every possible UART; only those the kernel found a chip for count.
bool UartExists(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  serial_struct info{};
  const bool found = ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
  ::close(fd);
  return found;
}

void AddOnce(std::vector<PortEntry>& ports, std::string path, std::string description) {
  for (const PortEntry& p : ports) {
    // The first entry for a path wins, so by-id devices keep their by-id name as the description.
    if (p.path == path) return;
  }
  ports.push_back({std::move(path), std::move(description)});
}

std::vector<PortEntry> FromEnvironment(const std::string& list) {
  std::vector<PortEntry> ports;
  std::size_t start = 0;
  // Allowing start to equal the size lets the segment after the last colon be read. Empty segments
  // are skipped: "a::b:" gives a and b.
  while (start <= list.size()) {
    const std::size_t colon = std::min(list.find(':', start), list.size());
    std::string path = list.substr(start, colon - start);
    if (!path.empty()) AddOnce(ports, std::move(path), "from KESTRAVIN_PORTS");
    start = colon + 1;
  }
  return ports;
}

std::vector<PortEntry> FromDevices() {
  std::vector<PortEntry> ports;
  std::error_code ec;
  std::vector<fs::path> byId;
  for (const auto& entry : fs::directory_iterator("/dev/serial/by-id", ec))
    byId.push_back(entry.path());
  std::sort(byId.begin(), byId.end());
  for (const fs::path& link : byId) {
    // A link whose target cannot be resolved is skipped.
    const fs::path target = fs::canonical(link, ec);
    if (!ec) AddOnce(ports, target.string(), link.filename().string());
  }
  for (const std::string& name : DeviceNames("ttyUSB"))
    AddOnce(ports, "/dev/" + name, "USB serial adapter");
  for (const std::string& name : DeviceNames("ttyACM"))
    AddOnce(ports, "/dev/" + name, "USB modem");
  for (const std::string& name : DeviceNames("ttyS")) {
    if (UartExists("/dev/" + name)) AddOnce(ports, "/dev/" + name, "serial port");
  }
  return ports;
}

}  // namespace

std::vector<PortEntry> ListPorts() {
  // A set but empty variable gives an empty list, with no device scan.
  if (const char* env = std::getenv("KESTRAVIN_PORTS"); env != nullptr) {
    return FromEnvironment(env);
  }
  return FromDevices();
}

std::optional<std::string> ResolvePort(const std::string& port,
                                       const std::vector<PortEntry>& ports) {
  if (port.empty()) return std::nullopt;
  if (std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // More than six digits becomes 0 and is rejected, keeping stoul from overflowing. For example,
    // "2" gives the second port's path, while "0" gives nothing.
    const unsigned long n = port.size() > 6 ? 0 : std::stoul(port);
    if (n < 1 || n > ports.size()) return std::nullopt;
    return ports[n - 1].path;
  }
  // Anything not all digits is taken as a path unchanged.
  return port;
}

int FirstOpenable(const std::vector<PortEntry>& ports) {
  for (std::size_t i = 0; i < ports.size(); ++i) {
    if (CanOpen(ports[i].path)) return static_cast<int>(i) + 1;
  }
  // 1 is returned even for an empty list.
  return 1;
}

std::string PortLabel(int number, const PortEntry& port) {
  return "COM" + std::to_string(number) + " (" + port.path + ")";
}

}  // namespace kestravin
