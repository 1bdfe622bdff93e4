/*
 * Tests that LinkTimings scales its time-outs by the timeout scale while keeping every protocol
 * pause whole. Only the test pause variable shortens the pauses, and only when it holds a positive
 * finite number. PauseScaleVariable changes that variable for one scope, so the cases do not leak
 * into each other.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <optional>
#include <string>

#include "link/link_timings.hpp"

namespace kestravin {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// Sets (or unsets) the pause knob for one scope and puts back what was there.
class PauseScaleVariable {
 public:
  explicit PauseScaleVariable(const char* value) {
    if (const char* old = ::getenv(kTestPauseScaleVariable)) old_ = old;
    Set(value);
  }
  ~PauseScaleVariable() { Set(old_ ? old_->c_str() : nullptr); }

 private:
  static void Set(const char* value) {
    if (value == nullptr) {
      ::unsetenv(kTestPauseScaleVariable);
    } else {
      ::setenv(kTestPauseScaleVariable, value, 1);
    }
  }
  // Empty when the variable was absent, so the destructor unsets it rather than setting it to an
  // empty string.
  std::optional<std::string> old_;
};

// Every pause the protocol prescribes, in milliseconds.
constexpr int kProtocolPauses[] = {10, 20, 100, 200, 300, 500, 1000, 1200};

TEST(LinkTimings, TheTimeoutScaleScalesTheTimeOutsAndLeavesEveryPauseWhole) {
  // Unset so that no pause scale left in the environment shortens the pauses.
  PauseScaleVariable unset(nullptr);
  for (const double scale : {0.001, 0.2, 1.0, 2.5, 100.0}) {
    SCOPED_TRACE(scale);
    const LinkTimings timings = LinkTimings::ForTimeoutScale(scale);
    for (const int ms : kProtocolPauses)
      EXPECT_EQ(timings.Pause(ms), milliseconds(ms));
    const auto scaled = [scale](double micros) {
      return microseconds(static_cast<std::int64_t>(micros * scale));
    };
    // For example, scale 0.2 gives an echo budget of 100 ms and a write wait of 200 ms.
    EXPECT_EQ(timings.Budget(kEchoBudget), scaled(500'000.0));
    EXPECT_EQ(timings.Budget(kBurnReplyBudget), scaled(500'000'000.0));
    EXPECT_EQ(timings.WriteWait(), scaled(1'000'000.0)) << "waiting for room is a time-out";
  }
}

TEST(LinkTimings, OnlyAPositiveTestPauseScaleShortensThePausesAndNeverTheTimeOuts) {
  const struct {
    const char* value;
    milliseconds pause500;
  } cases[] = {
      {"0.01", milliseconds(5)},   {"0.5", milliseconds(250)}, {"", milliseconds(500)},
      {"0", milliseconds(500)},    {"-1", milliseconds(500)},  {"fast", milliseconds(500)},
      {"0.5s", milliseconds(500)}, {"inf", milliseconds(500)}, {"nan", milliseconds(500)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    PauseScaleVariable knob(c.value);
    const LinkTimings timings = LinkTimings::ForTimeoutScale(2.0);
    // Only 0.01 and 0.5 apply, turning 500 ms into 5 ms and 250 ms. Empty, zero, negative,
    // unparsable, suffixed, infinite and NaN values leave the pause whole.
    EXPECT_EQ(timings.Pause(500), c.pause500);
    EXPECT_EQ(timings.Budget(kEchoBudget), milliseconds(1000));
    EXPECT_EQ(timings.WriteWait(), milliseconds(2000));
  }
}

}  // namespace
}  // namespace kestravin
