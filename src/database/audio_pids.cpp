/*
 * Decides whether an audio PID, given as text or as a number, counts, and counts a service's
 * leading present PIDs.
 */
#include "database/audio_pids.hpp"

#include <charconv>

namespace kestravin {
namespace {

constexpr long long kLowestAudioPid = 32;
constexpr long long kHighestAudioPid = 8191;

}  // namespace

bool PresentAudioPid(std::string_view text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole text must be a decimal number: "8191" counts, while "8192", "31", "0x20" and "" do
  // not.
  return error == std::errc() && stop == end && PresentAudioPid(value);
}

bool PresentAudioPid(long long value) {
  return value >= kLowestAudioPid && value <= kHighestAudioPid;
}

int AudioCount(const AudioPresence& present) {
  int count = 0;
  // {true, false, true} gives 1.
  while (count < 3 && present[static_cast<std::size_t>(count)])
    ++count;
  return count;
}

}  // namespace kestravin
