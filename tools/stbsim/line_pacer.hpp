// The time a serial line needs for its bytes: 8 data bits, parity and a start and a stop bit,
// 11 bit times a byte. A clock of when the line is next free, so that late wake-ups catch up
// instead of drifting, and an idle line earns no burst beyond a short catch-up window.
#pragma once

#include <chrono>
#include <cstddef>

namespace kestravin::stbsim {

class LinePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // A baud rate of 0 is a line without pacing: everything may go at once.
  explicit LinePacer(unsigned baud);

  bool Paced() const { return baud_ != 0; }
  // How many bytes the line has carried room for by `now`.
  std::size_t Allowance(Clock::time_point now) const;
  // Books `count` bytes that went out at `now`.
  void Consume(std::size_t count, Clock::time_point now);
  // When the next byte may start.
  Clock::time_point NextSlot() const { return free_; }

 private:
  Clock::time_point Base(Clock::time_point now) const;
  Clock::duration ByteTime(std::size_t count) const;

  unsigned baud_;
  Clock::time_point free_{};
};

}  // namespace kestravin::stbsim
