// The receiver's command monitor, as a machine that takes the bytes the PC sends and gives the
// bytes the receiver sends back. It knows no line, no clock and no file: the pseudo-terminal,
// the pacing and the flash file are the caller's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fault.hpp"
#include "flash_assembly.hpp"
#include "image/chunk_chain.hpp"

namespace kestravin::stbsim {

// Stores a burnt image in the flash file; false when it could not be written.
using FlashWriter = std::function<bool(std::span<const std::uint8_t>)>;

struct MonitorOptions {
  unsigned flashType = 1;  // as reported; may be a code the PC does not know
  std::uint32_t flashSize = 0x80000;
  FaultSet faults;
};

enum class MonitorEvent {
  kNone,
  kExit,    // the exit sequence came: the session ends without a burn
  kReboot,  // "reboot" was echoed: the receiver restarts once the echo is out
  kHangUp,  // the hangup fault: close the line now
};

class ReceiverMonitor {
 public:
  ReceiverMonitor(std::vector<std::uint8_t> flash, MonitorOptions options, FlashWriter writer);

  // Takes bytes from the line and appends the receiver's answer to `out`. Stops at the first
  // byte that ends the session; the bytes after it are not looked at.
  MonitorEvent Receive(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out);
  // The PC closed the line: any command under way is dropped, as a reset of the monitor.
  void LineClosed();

  const std::vector<std::uint8_t>& Flash() const { return flash_; }
  // After a reboot with the silent-after-reboot fault: nothing is answered any more.
  bool Silent() const { return silent_; }

 private:
  enum class State { kLine, kSignature, kBlock, kDumpWait, kStalled };

  MonitorEvent Take(std::uint8_t byte, std::vector<std::uint8_t>& out);
  void Echo(std::uint8_t byte, std::vector<std::uint8_t>& out);
  MonitorEvent RunLine(std::vector<std::uint8_t>& out);

  void Version(std::vector<std::uint8_t>& out);
  void Address(const std::vector<std::string>& words, std::vector<std::uint8_t>& out);
  void Move(const std::vector<std::string>& words, std::vector<std::uint8_t>& out);
  void Transfer(const std::vector<std::string>& words, std::vector<std::uint8_t>& out);
  MonitorEvent TakeBlockByte(std::uint8_t byte, std::vector<std::uint8_t>& out);
  bool BlockRefused(std::size_t blockIndex) const;
  void FinishTransfer();
  void Burn(std::vector<std::uint8_t>& out);
  void Dump(std::vector<std::uint8_t>& out);
  void TakeDumpAnswer(std::uint8_t byte, std::vector<std::uint8_t>& out);

  std::vector<std::uint8_t> flash_;
  std::vector<VisitedChunk> chunks_;  // of the flash, walked once per image
  MonitorOptions options_;
  FlashWriter writer_;

  State state_ = State::kLine;
  bool silent_ = false;  // survives a closed line, as a receiver that never came back
  std::string line_;
  bool lineTooLong_ = false;
  std::size_t signatureLeft_ = 0;
  bool identified_ = false;
  std::string lastEight_;  // the tail of everything received, for the exit sequence

  FlashAssembly assembly_;
  std::uint32_t transferCount_ = 0;
  std::vector<std::uint8_t> transferred_;
  std::vector<std::uint8_t> block_;
  std::size_t blockDeliveries_ = 0;  // of the block being received, this one included
  int transfersSeen_ = 0;
  bool lineFaultSpent_ = false;  // stall and hangup strike once
  bool garbageSent_ = false;
  std::optional<std::uint64_t> flipAt_;  // the byte the flipped-byte fault spoils, in the image
};

}  // namespace kestravin::stbsim
