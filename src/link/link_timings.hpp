// How long the link waits. The receiver's monitor is specified in attempts of a non-blocking
// look at the input queue; here an attempt is 10 microseconds of waiting. The time-outs scale
// by the user's factor; the protocol's pauses are what a real receiver needs and stay whole,
// unless a test shortens them through KESTRAVIN_TEST_PAUSE_SCALE.
#pragma once

#include <chrono>
#include <cstdint>

namespace kestravin {

// Attempt budgets, by what is waited for.
inline constexpr std::uint64_t kEchoBudget = 50'000;           // most command echoes
inline constexpr std::uint64_t kLongEchoBudget = 100'000;      // "comtest 10\r", download reboot
inline constexpr std::uint64_t kDumpByteBudget = 100'000;      // each byte of a dump
inline constexpr std::uint64_t kReplyBudget = 500'000;         // O replies, info parts, dump length
inline constexpr std::uint64_t kBurnEchoBudget = 5'000'000;    // "burn\r" echoes
inline constexpr std::uint64_t kBurnReplyBudget = 50'000'000;  // the O to "burn\r"
inline constexpr std::uint64_t kBurnStatusBudget = 25'000'000;  // each burn status byte
inline constexpr std::uint64_t kBurnReportBudget = 10'000'000;  // the bytes after B or E
inline constexpr std::uint64_t kRestartBudget = 2'000'000;      // a receiver back after its reboot

// Not a user option: the test suite's knob to shorten the protocol's pauses.
inline constexpr const char* kTestPauseScaleVariable = "KESTRAVIN_TEST_PAUSE_SCALE";

struct LinkTimings {
  double budgetScale = 1.0;  // applied to the time-outs: attempt budgets and the write wait
  double pauseScale = 1.0;   // applied to the protocol's pauses

  // The timings of a transfer the user starts: `timeoutScale` scales the time-outs only; the
  // pauses are whole, or scaled by a positive KESTRAVIN_TEST_PAUSE_SCALE when one is set.
  static LinkTimings ForTimeoutScale(double timeoutScale);

  std::chrono::microseconds Budget(std::uint64_t attempts) const;
  std::chrono::microseconds Pause(int milliseconds) const;
  // How long one write may wait for room in the output queue.
  std::chrono::microseconds WriteWait() const;
};

}  // namespace kestravin
