/*
 * Paces a simulated serial line through free_, the time the line is next idle. Consume moves it
 * forward by the send time of the bytes just sent, and Allowance turns the time since then into a
 * byte count.
 */
#include "line_pacer.hpp"

#include <algorithm>
#include <limits>

namespace kestravin::stbsim {
namespace {

constexpr unsigned kBitsPerByte = 11;
// A wake-up this late still counts as on time; idle time beyond it is lost, as on a line.
constexpr auto kCatchUp = std::chrono::milliseconds(2);

}  // namespace

LinePacer::LinePacer(unsigned baud) : baud_(baud) {}

LinePacer::Clock::time_point LinePacer::Base(Clock::time_point now) const {
  return std::max(free_, now - kCatchUp);
}

LinePacer::Clock::duration LinePacer::ByteTime(std::size_t count) const {
  // At 115200 baud, one byte takes 11e9 / 115200, about 95486 ns.
  const auto ns = static_cast<long double>(count) * kBitsPerByte * 1e9L / baud_;
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::nanoseconds(static_cast<long long>(ns)));
}

std::size_t LinePacer::Allowance(Clock::time_point now) const {
  if (!Paced()) return std::numeric_limits<std::size_t>::max();
  const auto base = Base(now);
  if (base > now) return 0;
  const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - base).count();
  // One byte is allowed as soon as the line is free, plus one for each whole byte time since then.
  return 1 + static_cast<std::size_t>(static_cast<long double>(elapsed) * baud_ /
                                      (kBitsPerByte * 1e9L));
}

void LinePacer::Consume(std::size_t count, Clock::time_point now) {
  if (!Paced() || count == 0) return;
  free_ = Base(now) + ByteTime(count);
}

}  // namespace kestravin::stbsim
