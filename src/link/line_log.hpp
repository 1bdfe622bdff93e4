// Every byte that crosses the line, for a user who wants to see what the receiver was told
// and what it answered: a line of text per burst, a burst being a run of bytes in one
// direction. Each line holds the seconds since the log began (millisecond precision), > for
// bytes to the receiver or < for bytes from it, then the bytes as two-digit lowercase hex:
//   0.105 > 63 6f 6d 74 65 73 74
// The text grows in memory and is written whole once the transfer ends.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kestravin {

enum class LineDirection { ToReceiver, FromReceiver };

class LineLog {
 public:
  LineLog() : start_(std::chrono::steady_clock::now()) {}

  void Record(LineDirection direction, std::span<const std::uint8_t> bytes);
  // Empty, or whole lines each ending in a newline.
  const std::string& Text() const { return text_; }

 private:
  std::chrono::steady_clock::time_point start_;
  std::string text_;
  std::optional<LineDirection> burst_;
};

}  // namespace kestravin
