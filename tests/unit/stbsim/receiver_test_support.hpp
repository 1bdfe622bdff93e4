// A receiver monitor driven from the PC's side, byte for byte, with the flash file it writes
// kept in memory.
#pragma once

#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "fault.hpp"
#include "receiver_monitor.hpp"
#include "support/image_builder.hpp"

namespace kestravin::stbsim::testing {

using Bytes = std::vector<std::uint8_t>;

class Receiver {
 public:
  explicit Receiver(Bytes flash, FaultSet faults = {}, unsigned flashType = 1);
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;

  Bytes Send(std::string_view text);
  Bytes Send(const Bytes& bytes);
  // "comtest 10\r" and the signature, as the PC identifies the receiver.
  Bytes Identify();

  ReceiverMonitor& Monitor() { return monitor_; }
  MonitorEvent last = MonitorEvent::kNone;
  std::vector<Bytes> burnt;  // every image written to the flash file
  bool writeSucceeds = true;

 private:
  ReceiverMonitor monitor_;
};

Bytes Text(std::string_view text);
// A transfer block as the PC sends it: the bytes and their CRC, big-endian.
Bytes Block(const Bytes& data, std::size_t from, std::size_t count);
std::vector<std::uint8_t> Filler(std::size_t n, std::uint8_t seed);

// A receiver flash or upgrade file: a code chunk, the default and the user database, in
// slots of 0x1000 and 0x2000 bytes, the user database last.
kestravin::testing::BuiltImage ThreeChunkImage(const Bytes& code, const Bytes& defaultDb,
                                               const Bytes& userDb);

// What the editor sends for a download of the chunks of `file` whose ids are in `send`,
// moving every other chunk of the receiver's `flash`; every reply must be O. Returns what
// the receiver answered to "burn".
Bytes DownloadAndBurn(Receiver& receiver, const kestravin::testing::BuiltImage& flash,
                      const kestravin::testing::BuiltImage& file,
                      const std::set<std::uint32_t>& send);

}  // namespace kestravin::stbsim::testing
