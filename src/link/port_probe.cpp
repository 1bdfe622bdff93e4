#include "link/port_probe.hpp"

#include "link/cancel_token.hpp"
#include "link/com_port.hpp"
#include "link/serial_port_form.hpp"
#include "link/stb_link.hpp"

namespace kestravin {
namespace {

// A receiver echoes at once; half a second for the first echo is plenty and keeps a list of
// silent ports quick.
constexpr double kProbeBudgetScale = 0.5;

// The probe says nothing of its own: its result is the answer.
class SilentPrompter : public Prompter {
 protected:
  void Show(std::string_view, std::string_view, MessageIcon) override {}
  bool Ask(std::string_view, std::string_view) override { return false; }
};

}  // namespace

std::string ProbeWords(const ProbeResult& result) {
  if (result.answered) return "receiver";
  if (result.fault == PortFault::None) return "no answer";
  return FaultWords(result.fault);
}

ProbeResult ProbePort(const std::string& device, const CancelToken& cancel) {
  ComPort port;
  if (!port.Open(device, kBaudRate)) return {false, port.Problem().fault};
  SilentPrompter quiet;
  StbLink link(port, quiet, cancel, LinkTimings{kProbeBudgetScale, 1.0}, LinkRole::Upload);
  return {link.Identify(), PortFault::None};
}

std::optional<std::size_t> FindReceiver(
    const std::vector<PortEntry>& ports, const CancelToken& cancel,
    const std::function<void(std::size_t, const ProbeResult&)>& probed) {
  for (std::size_t i = 0; i < ports.size() && !cancel.IsCancelled(); ++i) {
    const ProbeResult result = ProbePort(ports[i].path, cancel);
    if (probed) probed(i, result);
    if (result.answered) return i;
  }
  return std::nullopt;
}

}  // namespace kestravin
