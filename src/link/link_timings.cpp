#include "link/link_timings.hpp"

#include <algorithm>

namespace kestravin {
namespace {

constexpr double kMicrosPerAttempt = 10.0;

std::chrono::microseconds Scale(double micros, double factor) {
  return std::chrono::microseconds(static_cast<std::int64_t>(std::max(0.0, micros * factor)));
}

}  // namespace

std::chrono::microseconds LinkTimings::Budget(std::uint64_t attempts) const {
  return Scale(static_cast<double>(attempts) * kMicrosPerAttempt, budgetScale);
}

std::chrono::microseconds LinkTimings::Pause(int milliseconds) const {
  return Scale(milliseconds * 1000.0, pauseScale);
}

}  // namespace kestravin
