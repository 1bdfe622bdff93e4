/*
 * Converts attempt budgets and millisecond pauses into microsecond durations. Time-outs are scaled
 * by budgetScale; pauses are scaled by pauseScale, which comes from the test variable.
 */
#include "link/link_timings.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kestravin {
namespace {

constexpr double kMicrosPerAttempt = 10.0;
constexpr double kWriteWaitMicros = 1'000'000.0;

std::chrono::microseconds Scale(double micros, double factor) {
  // Negative products clamp to zero; fractions of a microsecond are dropped.
  return std::chrono::microseconds(static_cast<std::int64_t>(std::max(0.0, micros * factor)));
}

// The pause scale a test asked for; anything but a positive number leaves the pauses whole.
double TestPauseScale() {
  const char* text = std::getenv(kTestPauseScaleVariable);
  if (text == nullptr || *text == '\0') return 1.0;
  char* end = nullptr;
  const double scale = std::strtod(text, &end);
  // Trailing text is rejected: "0.5" halves the pauses, but "0.5x", "0" or "inf" leave them whole.
  if (*end != '\0' || !std::isfinite(scale) || scale <= 0.0) return 1.0;
  return scale;
}

}  // namespace

LinkTimings LinkTimings::ForTimeoutScale(double timeoutScale) {
  return {timeoutScale, TestPauseScale()};
}

std::chrono::microseconds LinkTimings::Budget(std::uint64_t attempts) const {
  // kEchoBudget of 50,000 attempts gives 500,000 µs, half a second, at scale 1, and one second at
  // scale 2.
  return Scale(static_cast<double>(attempts) * kMicrosPerAttempt, budgetScale);
}

std::chrono::microseconds LinkTimings::Pause(int milliseconds) const {
  return Scale(milliseconds * 1000.0, pauseScale);
}

std::chrono::microseconds LinkTimings::WriteWait() const {
  return Scale(kWriteWaitMicros, budgetScale);
}

}  // namespace kestravin
