/*
 * Appends each recorded run of bytes to the in-memory text. It extends the current line while the
 * direction stays the same, and starts a new time-stamped line when the direction changes.
 */
#include "link/line_log.hpp"

#include <cstdio>

namespace kestravin {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

void LineLog::Record(LineDirection direction, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;
  if (burst_ == direction) {
    // burst_ is set only after a line has ended in a newline, so there is always one to remove
    // here.
    text_.pop_back();  // the burst goes on on the same line
  } else {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f %c", seconds,
                  direction == LineDirection::ToReceiver ? '>' : '<');
    text_ += stamp;
    burst_ = direction;
  }
  const std::size_t at = text_.size();
  // Each byte takes three characters, a space and two hex digits: 0x6f becomes " 6f".
  text_.resize(at + bytes.size() * 3);
  char* out = text_.data() + at;
  for (const std::uint8_t b : bytes) {
    *out++ = ' ';
    *out++ = kHexDigits[b >> 4];
    *out++ = kHexDigits[b & 0x0F];
  }
  text_ += '\n';
}

}  // namespace kestravin
