/*
 * Turns byte counts and elapsed time into the rate and time-left texts the front ends show. Before
 * a download, it sums the bytes each part will move and divides that by the line rate. PaceOf's
 * result feeds PaceText, which uses RateText and DurationText. EstimateDownload's result feeds
 * EstimateText, which times each part with the same LineBytesPerSecond.
 */
#include "link/transfer_pace.hpp"

#include <cstdio>

#include "link/download_plan.hpp"

namespace kestravin {

StepPace PaceOf(std::uint64_t bytes, std::uint64_t totalBytes, double elapsedSeconds) {
  StepPace pace;
  // With no elapsed time or no moved byte there is no rate, so the default pace comes back: rate 0
  // and no time left, which PaceText shows as "--:--".
  if (elapsedSeconds <= 0.0 || bytes == 0) return pace;
  pace.bytesPerSecond = static_cast<double>(bytes) / elapsedSeconds;
  // A count past the total leaves the time left unknown rather than negative.
  if (totalBytes >= bytes) {
    pace.secondsLeft = static_cast<double>(totalBytes - bytes) / pace.bytesPerSecond;
  }
  return pace;
}

std::string DurationText(double seconds) {
  // Rounds to the nearest second and turns negatives into zero: 65.4 gives 65, shown as "1:05".
  const long s = seconds > 0.0 ? static_cast<long>(seconds + 0.5) : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  return text;
}

std::string RateText(double bytesPerSecond) {
  char text[32];
  if (bytesPerSecond >= 1024.0) {
    std::snprintf(text, sizeof text, "%.1f KiB/s", bytesPerSecond / 1024.0);
  } else {
    std::snprintf(text, sizeof text, "%.0f B/s", bytesPerSecond);
  }
  return text;
}

std::string PaceText(const StepPace& pace) {
  const std::string left = pace.secondsLeft ? DurationText(*pace.secondsLeft) : "--:--";
  return RateText(pace.bytesPerSecond) + ", " + left + " left";
}

// The receiver's line frames each byte with a start bit, an even-parity bit and a stop bit.
double LineBytesPerSecond(int baud) {
  // Eleven bits per byte: 115200 baud gives about 10472.7 bytes a second, which RateText shows as
  // "10.2 KiB/s". Zero or negative baud gives rate 0.
  return baud > 0 ? baud / 11.0 : 0.0;
}

DownloadEstimate EstimateDownload(std::span<const std::uint8_t> file, ChunkChoice chunks,
                                  bool backup, bool verify, int baud) {
  DownloadEstimate estimate;
  FileChunkTable table = ReadFileChunkTable(file);
  SelectChunks(table, chunks);
  for (const FileChunkEntry& e : table.entries) {
    // Each selected chunk adds 16 header bytes to its length; unselected chunks add nothing.
    if (e.selected) estimate.sentBytes += std::uint64_t{e.length} + 16;
  }
  if (backup) estimate.backupBytes = file.size();
  if (verify) estimate.verifyBytes = file.size();
  const double rate = LineBytesPerSecond(baud);
  const auto all = estimate.backupBytes + estimate.sentBytes + estimate.verifyBytes;
  // With a baud of zero or below, seconds stays 0.
  if (rate > 0.0) estimate.seconds = static_cast<double>(all) / rate;
  return estimate;
}

std::string EstimateText(const DownloadEstimate& estimate, int baud) {
  const double rate = LineBytesPerSecond(baud);
  const auto at = [rate](std::uint64_t bytes) {
    return DurationText(rate > 0.0 ? static_cast<double>(bytes) / rate : 0.0);
  };
  std::string parts;
  const auto part = [&parts, &at](std::string_view name, std::uint64_t bytes) {
    parts += (parts.empty() ? "" : ", ") + std::string(name) + " " + at(bytes);
  };
  if (estimate.backupBytes != 0) part("backup", estimate.backupBytes);
  // The download part is always named, even when no chunk is selected and it reads "0:00".
  part("download", estimate.sentBytes);
  if (estimate.verifyBytes != 0) part("verification", estimate.verifyBytes);
  return "Estimated time: about " + DurationText(estimate.seconds) + " at " + std::to_string(baud) +
         " baud (" + parts + ")";
}

}  // namespace kestravin
