// How fast a transfer runs and how long it has left, in the words both front ends show: the
// rate of the running step from its bytes and the time since it began, and before a download
// starts, its whole length from the line rate.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "support/prompter.hpp"

namespace kestravin {

struct StepPace {
  double bytesPerSecond = 0.0;
  std::optional<double> secondsLeft;  // unknown until a byte has gone
};

// The pace of a step that moved `bytes` of `totalBytes` in `elapsedSeconds`.
StepPace PaceOf(std::uint64_t bytes, std::uint64_t totalBytes, double elapsedSeconds);

// "1:05": minutes and seconds, rounded to the second.
std::string DurationText(double seconds);
// "10.9 KiB/s", or "512 B/s" below a KiB.
std::string RateText(double bytesPerSecond);
// "10.9 KiB/s, 1:05 left", or "--:-- left" while the time left is unknown.
std::string PaceText(const StepPace& pace);

// Bytes per second the receiver's line carries at `baud`: eight data bits, a start bit, an
// even-parity bit and a stop bit.
double LineBytesPerSecond(int baud);

// What a download moves over the line, from the upgrade file before the receiver is asked:
// each dump is the whole flash, taken to be the size of the file (an upgrade image is a whole
// flash image); the transfer is the chosen chunks with their headers.
struct DownloadEstimate {
  std::uint64_t backupBytes = 0;
  std::uint64_t sentBytes = 0;
  std::uint64_t verifyBytes = 0;
  double seconds = 0.0;
};

DownloadEstimate EstimateDownload(std::span<const std::uint8_t> file, ChunkChoice chunks,
                                  bool backup, bool verify, int baud);

// "Estimated time: about 1:05 at 115200 baud (backup 0:23, download 0:19, verification 0:23)",
// naming only the parts that run.
std::string EstimateText(const DownloadEstimate& estimate, int baud);

}  // namespace kestravin
