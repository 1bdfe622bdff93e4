// The serial line to the receiver on a termios device: raw 8E1 with parity checking, no flow
// control, DTR and RTS dropped, exclusive (and locked in /run/lock), non-blocking; Close gives
// the line its settings back. Every wait sleeps in ppoll and wakes
// at once on Cancel; a line that hangs up fails the wait at once instead of spinning.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include <termios.h>

#include "link/port_lock.hpp"
#include "link/port_problem.hpp"

namespace kestravin {

class CancelToken;
class LineLog;

// What crossed the line, for progress and the benchmark.
struct LineCounters {
  std::uint64_t written = 0;
  std::uint64_t read = 0;
};

class ComPort {
 public:
  ComPort() = default;
  ~ComPort() { Close(); }
  ComPort(const ComPort&) = delete;
  ComPort& operator=(const ComPort&) = delete;

  // Succeeds without doing anything when already open. The port's UUCP lock is taken first
  // and the line made exclusive; a failure leaves its cause in Problem().
  bool Open(const std::string& device, int baud);
  // Why the last Open failed; after a hang-up, that the device went away.
  PortProblem Problem() const { return hungUp_ ? GoneProblem(device_) : problem_; }
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // The other end went away (a pulled adapter, a closed pseudo-terminal).
  bool HungUp() const { return hungUp_; }
  const std::string& Device() const { return device_; }

  // Waits end early, with failure, once this token is set.
  void SetCancelToken(const CancelToken* cancel) { cancel_ = cancel; }
  // Every byte written and read goes to this log too, when one is given.
  void SetLog(LineLog* log) { log_ = log; }
  // How long a write may wait for room in the output queue before it fails.
  void SetWriteWait(std::chrono::microseconds wait) { writeWait_ = wait; }

  // Writes all bytes; 0 when the port is not open, `bytes` is empty or the write failed,
  // otherwise the count. With `ignoreCancel` a Cancel does not stop it (the exit sequence).
  std::size_t WriteBytes(std::span<const std::uint8_t> bytes, bool ignoreCancel = false);
  std::size_t WriteByte(std::uint8_t byte) { return WriteBytes(std::span(&byte, 1)); }
  // Takes what is waiting, up to out.size() bytes, without waiting; 0 when nothing waits.
  std::size_t ReadAvailable(std::span<std::uint8_t> out);
  // Collects exactly out.size() bytes within `budget`; false when the budget runs out, the
  // line hangs up or Cancel is set. `got`, when given, receives how many arrived.
  bool ReadCounted(std::span<std::uint8_t> out, std::chrono::microseconds budget,
                   std::size_t* got = nullptr);
  // Waits up to `budget` for the first byte, then takes what is waiting, up to out.size();
  // 0 when nothing came. A byte-by-byte budget for long replies without a read per byte.
  std::size_t ReadSome(std::span<std::uint8_t> out, std::chrono::microseconds budget);

  const LineCounters& Counters() const { return counters_; }

 private:
  bool Settle(int fd, const std::string& device, int baud);

  int fd_ = -1;
  std::string device_;
  PortProblem problem_;
  PortLock lock_;
  termios saved_{};  // the line's settings as found, given back on Close
  bool hungUp_ = false;
  const CancelToken* cancel_ = nullptr;
  LineLog* log_ = nullptr;
  std::chrono::microseconds writeWait_ = std::chrono::seconds(1);
  LineCounters counters_;
};

// Opens the device at 9600 baud and closes it again.
bool CanOpen(const std::string& device);

}  // namespace kestravin
