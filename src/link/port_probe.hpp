// Which port is the receiver on: each port gets the link's first step, the port test that an
// upload and a download start with, at the receiver's speed and with a short time-out of its
// own. Nothing else is sent, and every port is left with the settings it had.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/port_list.hpp"
#include "link/port_problem.hpp"

namespace kestravin {

class CancelToken;

struct ProbeResult {
  bool answered = false;
  PortFault fault = PortFault::None;  // why the port could not be opened
};

// "receiver", "no answer", or why the port could not be opened: "busy", ...
std::string ProbeWords(const ProbeResult& result);

ProbeResult ProbePort(const std::string& device, const CancelToken& cancel);

// Probes `ports` one after the other until one answers. `probed` is told of each result, with
// its index, before the next port is tried; the index of the port that answered, if one did.
std::optional<std::size_t> FindReceiver(
    const std::vector<PortEntry>& ports, const CancelToken& cancel,
    const std::function<void(std::size_t, const ProbeResult&)>& probed = {});

}  // namespace kestravin
