// The line clock: as many bytes as 11 bits each allow, however the wake-ups fall.
#include "line_pacer.hpp"

#include <gtest/gtest.h>

namespace kestravin::stbsim {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(LinePacerTest, CarriesTheLineRateWithoutDriftOrBursts) {
  const auto start = LinePacer::Clock::time_point{} + std::chrono::hours(1);
  LinePacer pacer(115200);
  // A sender that wakes every 1.3 ms for ten seconds and sends all it may.
  std::size_t sent = 0;
  for (auto now = start; now < start + std::chrono::seconds(10); now += microseconds(1300)) {
    const std::size_t n = pacer.Allowance(now);
    pacer.Consume(n, now);
    sent += n;
  }
  // 115200 / 11 = 10472.7 bytes a second; the first wake-up may use the catch-up window
  // (2 ms, 21 bytes) and the last one's batch is cut off.
  EXPECT_GE(sent, 104700u);
  EXPECT_LE(sent, 104727u + 22u);
  // A line idle for a second earns no burst: at most the catch-up window's worth.
  const auto later = start + std::chrono::seconds(13);
  EXPECT_LE(pacer.Allowance(later), 25u);
  EXPECT_GE(pacer.Allowance(later), 1u);
  pacer.Consume(1000, later);
  EXPECT_EQ(pacer.Allowance(later + milliseconds(50)), 0u);

  LinePacer unpaced(0);
  EXPECT_GT(unpaced.Allowance(start), 1u << 30);
}

}  // namespace
}  // namespace kestravin::stbsim
