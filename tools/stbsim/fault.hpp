// Faults the simulated receiver can be told to commit, so that the editor's link can be
// tested against a receiver that misbehaves.
#pragma once

#include <bitset>
#include <optional>
#include <span>
#include <string_view>

namespace kestravin::stbsim {

enum class Fault {
  kNoEcho,
  kBadEcho,
  kGarbage,
  kBlockErrorOnce,
  kBlockErrorTwice,
  kBadInfoCrc,
  kBadDumpCrc,
  kUnknownFlashType,
  kBurnError,
  kStall,
  kHangUp,
  kFlippedByte,
  kSilentAfterReboot,
  kCount,
};

struct FaultInfo {
  Fault fault;
  std::string_view name;    // as given to --fault
  std::string_view effect;  // what the receiver does, and when
};

std::span<const FaultInfo> AllFaults();
std::optional<Fault> ParseFault(std::string_view name);

class FaultSet {
 public:
  void Add(Fault f) { bits_.set(static_cast<std::size_t>(f)); }
  bool Has(Fault f) const { return bits_.test(static_cast<std::size_t>(f)); }

 private:
  std::bitset<static_cast<std::size_t>(Fault::kCount)> bits_;
};

}  // namespace kestravin::stbsim
