/*
 * Drives the receiver's monitor over a ComPort. Every command goes out through SendEchoed byte by
 * byte, and each byte waits for its echo. Most commands then expect the single byte O. Connect
 * opens the port and repeats Identify until it succeeds. The other exchanges write to the port as
 * it stands. Failures return false or nothing and record a reason through Fail. The cancel token
 * is shared with the port, and Burn swaps in a token that never cancels until the burn has ended.
 */
#include "link/stb_link.hpp"

#include <algorithm>
#include <array>

#include "link/cancel_token.hpp"
#include "support/byte_order.hpp"
#include "support/crc32.hpp"

namespace kestravin {
namespace {

constexpr std::string_view kComtest = "comtest 10\r";
// Exactly the ten characters that "comtest 10" announces; no carriage return.
constexpr std::string_view kSignature = "gkt  JJF-T";
constexpr int kMaxIdentifyFailures = 20;
constexpr std::string_view kError = "Error";
// How often a held Cancel is looked at during the burn.
constexpr std::chrono::microseconds kHeldSlice = std::chrono::milliseconds(100);

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Turns carriage returns into a visible \r, so a failure reason stays on one line.
std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text)
    out += c == '\r' ? std::string("\\r") : std::string(1, c);
  return out;
}

// The decimal digits at the start of a burn report, as many as there are.
std::uint32_t LeadingDecimal(std::span<const std::uint8_t> digits) {
  // Stops at the first non-digit: the bytes "12 4" give 12. BurnStatus passes four bytes, so the
  // value stays below 10000.
  std::uint32_t value = 0;
  for (std::uint8_t d : digits) {
    if (d < '0' || d > '9') break;
    value = value * 10 + (d - '0');
  }
  return value;
}

// Whole percent of `done` over `total`; above 100 counts as 0, and so does a zero total.
int Percent(std::uint64_t done, std::uint64_t total) {
  // For example, done 3072 of total 2048 gives 150, which is reported as 0.
  if (total == 0) return 0;
  const std::uint64_t percent = done * 100 / total;
  return percent > 100 ? 0 : static_cast<int>(percent);
}

}  // namespace

StbLink::StbLink(ComPort& port, Prompter& prompter, const CancelToken& cancel, LinkTimings timings,
                 LinkRole role)
    : port_(port), prompter_(prompter), cancel_(&cancel), timings_(timings), role_(role) {
  // The port shares the token so that its own waits also end at a Cancel. UseCancel keeps the two
  // in step afterwards.
  port_.SetCancelToken(cancel_);
  port_.SetWriteWait(timings_.WriteWait());
}

bool StbLink::Fail(std::string reason) {
  // Once cancelled, every failure reads just "cancelled", whatever went wrong after the Cancel.
  failure_ = cancel_->IsCancelled() ? "cancelled" : std::move(reason);
  // The hang-up note tells an unplugged adapter apart from a receiver that is only silent.
  if (failure_ != "cancelled" && port_.HungUp()) failure_ += " (the line hung up)";
  return false;
}

bool StbLink::FailWithMessage(std::string_view text, std::string_view title, MessageIcon icon) {
  // A Cancel ends the transfer quietly: whatever failed after it is the Cancel's doing.
  if (!cancel_->IsCancelled()) prompter_.ShowMessage(text, title, icon);
  return Fail(std::string(text));
}

std::nullopt_t StbLink::Missing(std::string reason, bool withMessage) {
  if (withMessage) {
    FailWithMessage(reason, kAppTitle, MessageIcon::None);
  } else {
    Fail(std::move(reason));
  }
  return std::nullopt;
}

bool StbLink::Pause(int milliseconds) {
  // timings_ scales the prescribed milliseconds, and paused_ adds the scaled length for Stats.
  const auto duration = timings_.Pause(milliseconds);
  paused_ += duration;
  return cancel_->SleepFor(duration);
}

void StbLink::Drain(std::size_t block) {
  // A block of 0 is raised to 1 so that ReadAvailable always has room. Reading repeats until
  // nothing is waiting.
  std::vector<std::uint8_t> sink(std::max<std::size_t>(block, 1));
  while (port_.ReadAvailable(sink) > 0) {
  }
}

std::optional<std::uint8_t> StbLink::ReadByte(std::uint64_t budget) {
  std::uint8_t byte = 0;
  if (held_ == nullptr) {
    // Without a held Cancel, a single read may use the whole budget.
    if (!port_.ReadCounted(std::span(&byte, 1), timings_.Budget(budget))) return std::nullopt;
    return byte;
  }
  // While a Cancel is held the wait goes in slices, so that a Cancel is told at once.
  const auto deadline = std::chrono::steady_clock::now() + timings_.Budget(budget);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
        deadline - std::chrono::steady_clock::now());
    // Each slice is at most 100 ms and never negative. Once less than a full slice was left, that
    // read was the last one, and an empty result ends the wait.
    const auto slice = std::clamp(left, std::chrono::microseconds(0), kHeldSlice);
    if (port_.ReadCounted(std::span(&byte, 1), slice)) return byte;
    TellHeldCancel();
    // A hang-up ends the wait at once instead of spending the rest of the budget.
    if (port_.HungUp() || slice < kHeldSlice) return std::nullopt;
  }
}

void StbLink::TellHeldCancel() {
  // heldTold_ makes onHeld_ run at most once per burn.
  if (held_ == nullptr || heldTold_ || !held_->IsCancelled()) return;
  heldTold_ = true;
  if (onHeld_) onHeld_();
}

bool StbLink::ReadBytes(std::span<std::uint8_t> out, std::uint64_t budget) {
  return port_.ReadCounted(out, timings_.Budget(budget));
}

bool StbLink::SendEchoed(std::string_view text, std::uint64_t budget) {
  // Each byte's echo must arrive before the next byte is written, so the first bad or missing echo
  // stops the command where it is.
  for (char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (port_.WriteByte(byte) != 1) return Fail("cannot write \"" + Printable(text) + "\"");
    const auto echo = ReadByte(budget);
    if (!echo) return Fail("no echo of \"" + Printable(text) + "\"");
    if (*echo != byte) return Fail("wrong echo of \"" + Printable(text) + "\"");
  }
  return true;
}

bool StbLink::ExpectOk(std::uint64_t budget, std::string_view after) {
  const auto reply = ReadByte(budget);
  if (!reply) return Fail("no reply to " + std::string(after));
  // Any byte other than O, E included, counts as a refusal.
  if (*reply != kReplyOk) return Fail("the receiver refused " + std::string(after));
  return true;
}

bool StbLink::SendPieces(std::initializer_list<std::string_view> pieces, int pauseMs,
                         int lastPauseMs) {
  std::size_t left = pieces.size();
  for (std::string_view piece : pieces) {
    if (!SendEchoed(piece, kEchoBudget)) return false;
    // The pause after the last piece is lastPauseMs. For example, MoveChunk's six pieces pause 10
    // ms five times and then 100 ms.
    if (!Pause(--left == 0 ? lastPauseMs : pauseMs)) return Fail("cancelled");
  }
  return true;
}

bool StbLink::Identify() {
  if (!port_.IsOpen()) return Fail("the port is not open");
  // Leftover input would otherwise be taken for an echo.
  Drain(50);
  // The mutex keeps two Identify calls on this link from interleaving their bytes.
  std::lock_guard<std::mutex> hold(identifyLock_);
  if (!SendEchoed(kComtest, kLongEchoBudget)) return false;
  // A download pauses 100 ms between the command and the signature, while an upload sends the
  // signature at once.
  if (role_ == LinkRole::Download && !Pause(100)) return Fail("cancelled");
  return SendEchoed(kSignature, kEchoBudget);
}

bool StbLink::Connect(const std::string& device, int baud, const std::function<void()>& onOpened) {
  if (!port_.Open(device, baud)) {
    const std::string text = "Can not open serial port!";
    if (!cancel_->IsCancelled()) {
      prompter_.ShowFailure(text, port_.Problem().cause, kError, MessageIcon::Error);
    }
    return Fail(text);
  }
  const bool download = role_ == LinkRole::Download;
  // Before the first Identify, a download waits 100 ms after opening and an upload waits 500 ms.
  if (!Pause(download ? 100 : 500)) return Fail("cancelled");
  if (download) {
    if (onOpened) onOpened();
    if (!Pause(100)) return Fail("cancelled");
  }
  int failures = 0;
  while (!Identify()) {
    if (cancel_->IsCancelled()) return Fail("cancelled");
    // The reason left by the failed Identify stays, and no message is shown.
    if (port_.HungUp()) return false;  // an unplugged adapter does not come back by retrying
    port_.WriteByte('\r');
    if (!Pause(100)) return Fail("cancelled");
    // Because the test is ++failures > 20, the loop allows 21 Identify calls. Only this path
    // closes the port; a cancel or hang-up leaves it open.
    if (++failures > kMaxIdentifyFailures) {
      FailWithMessage("serial port probe error!", kAppTitle, MessageIcon::None);
      port_.Close();
      return false;
    }
  }
  return true;
}

std::optional<StbInfo> StbLink::QueryInfo() {
  Drain(128);
  if (!Pause(100)) return Missing("cancelled");
  if (!SendEchoed("version\r", kEchoBudget)) {
    return Missing("failed 1", true);
  }
  std::array<std::uint8_t, 2> size{};
  // Each part of the reply waits a fixed pause before it is read: 1000 ms before the two-byte
  // big-endian length, 500 ms before the payload and 300 ms before the four-byte CRC.
  if (!Pause(1000) || !ReadBytes(size, kReplyBudget)) {
    return Missing("failed 2", true);
  }
  const std::size_t n = LoadBe16(size.data());
  // The receive buffer holds 6400 bytes; a longer payload counts as a failed read.
  const bool fits = n <= kMaxInfoPayload;
  // An oversized length allocates nothing, and the fits check then fails before any read.
  std::vector<std::uint8_t> payload(fits ? n : 0);
  if (!Pause(500) || !fits || !ReadBytes(payload, kReplyBudget)) {
    return Missing("failed 3", true);
  }
  std::array<std::uint8_t, 4> crc{};
  if (!Pause(300) || !ReadBytes(crc, kReplyBudget)) {
    return Missing("failed 4", true);
  }
  // The CRC covers the payload only, not the two length bytes.
  if (Crc32Mpeg2(payload) != LoadBe32(crc.data())) {
    FailWithMessage("STB information transfer error", kError, MessageIcon::Error);
    return std::nullopt;
  }
  auto info = ParseStbInfo(payload);
  // A payload of unknown type shows the message and returns nothing.
  if (!info) FailWithMessage("STB flash type unknown", kError, MessageIcon::Error);
  return info;
}

bool StbLink::SetAddress(std::uint32_t value) {
  const std::string number = std::to_string(value);
  Drain(50);
  if (!SendPieces({"address", " ", number, "\r"}, 10, 10)) return false;
  return ExpectOk(kReplyBudget, "address " + number);
}

bool StbLink::MoveChunk(std::uint32_t id, std::uint32_t slotSize) {
  const std::string idText = std::to_string(id);
  const std::string slotText = std::to_string(slotSize);
  // Whole 50-byte blocks are dropped until a wait ends without one.
  std::array<std::uint8_t, 50> sink{};
  // Each read waits up to the echo budget, and the loop ends at the first wait that does not bring
  // a full 50 bytes.
  while (port_.ReadCounted(sink, timings_.Budget(kEchoBudget))) {
  }
  // A Cancel that ended the draining wait stops the move before any byte is sent.
  if (cancel_->IsCancelled()) return Fail("cancelled");
  if (!SendPieces({"move", " ", idText, " ", slotText, "\r"}, 10, 100)) return false;
  return ExpectOk(kReplyBudget, "move " + idText);
}

bool StbLink::StartTransfer(std::uint32_t count) {
  const std::string number = std::to_string(count);
  Drain(50);
  if (!Pause(20)) return Fail("cancelled");
  if (!SendPieces({"transfer", " ", number, "\r"}, 20, 20)) return false;
  return ExpectOk(kReplyBudget, "transfer " + number);
}

bool StbLink::SendBlocks(std::span<const std::uint8_t> bytes,
                         const std::function<void(std::size_t)>& accepted) {
  std::vector<std::uint8_t> frame;
  frame.reserve(kTransferBlock + 4);
  std::size_t at = 0;
  int errors = 0;
  while (at < bytes.size()) {
    // The last block may be short: 2500 bytes go as 1024, 1024 and 452.
    const auto block = bytes.subspan(at, std::min(kTransferBlock, bytes.size() - at));
    frame.assign(block.begin(), block.end());
    // The block's CRC is appended big-endian, so a frame is at most 1028 bytes.
    frame.resize(block.size() + 4);
    StoreBe32(frame.data() + block.size(), Crc32Mpeg2(block));
    const std::string where = "block at " + std::to_string(at);
    if (port_.WriteBytes(frame) != frame.size()) return Fail("cannot write the " + where);
    if (!Pause(10)) return Fail("cancelled");
    const auto reply = ReadByte(kReplyBudget);
    if (!reply) return Fail("no reply to the " + where);
    // E resends the same block without moving at. Two E replies in a row for one block fail, and
    // each O resets the count.
    if (*reply == kReplyError) {
      if (++errors >= 2) return Fail("the receiver refused the " + where + " twice");
      continue;
    }
    if (*reply != kReplyOk) return Fail("unexpected reply to the " + where);
    errors = 0;
    at += block.size();
    if (accepted) accepted(block.size());
  }
  return true;
}

bool StbLink::TransferChunk(std::span<const std::uint8_t> bytes,
                            const std::function<void(std::size_t)>& accepted) {
  if (!StartTransfer(static_cast<std::uint32_t>(bytes.size()))) return false;
  // With zero bytes the transfer is only announced, and no blocks follow.
  if (bytes.empty()) return true;
  if (!Pause(100)) return Fail("cancelled");
  return SendBlocks(bytes, accepted);
}

bool StbLink::Burn(std::uint32_t progressTotal, const LinkProgress& progress,
                   const std::function<void()>& held) {
  // A flash cut off half-burnt is worse than any wait: from "burn" on, a Cancel waits for
  // the receiver's last report.
  const CancelToken never;
  // The user's token is kept in held_ while a token that never cancels serves both link and port,
  // so no wait inside the burn ends early. Afterwards the user's token is put back, and a Cancel
  // seen during the burn is reported if it was not told yet.
  held_ = cancel_;
  heldTold_ = false;
  onHeld_ = held;
  UseCancel(&never);
  const bool burnt = BurnSteps(progressTotal, progress);
  UseCancel(held_);
  TellHeldCancel();
  held_ = nullptr;
  onHeld_ = {};
  return burnt;
}

void StbLink::UseCancel(const CancelToken* cancel) {
  cancel_ = cancel;
  port_.SetCancelToken(cancel);
}

bool StbLink::BurnSteps(std::uint32_t progressTotal, const LinkProgress& progress) {
  Drain(50);
  // Burn uses its own budgets for the echo and the O. ReadByte waits them in 100 ms slices because
  // held_ is set.
  if (!SendEchoed("burn\r", kBurnEchoBudget)) return false;
  // The token in use here never cancels, so these pauses always run out and their results are not
  // checked.
  Pause(10);
  if (!ExpectOk(kBurnReplyBudget, "burn")) return false;
  Pause(500);
  TellHeldCancel();
  return BurnStatus(progressTotal, progress);
}

bool StbLink::BurnStatus(std::uint32_t progressTotal, const LinkProgress& progress) {
  std::uint64_t kilobytes = 0;
  for (;;) {
    // Each status byte waits up to kBurnStatusBudget. A byte other than F, E or B just repeats the
    // last progress.
    const auto status = ReadByte(kBurnStatusBudget);
    if (!status) return Fail("no burn report");
    if (*status == kBurnFinished) {
      if (progress) progress(100, progressTotal, progressTotal);
      return true;
    }
    if (*status == kReplyError) {
      std::array<std::uint8_t, 8> report{};
      if (ReadBytes(report, kBurnReportBudget)) {
        // Bytes 1 to 6 of the eight-byte report form the address text, and bytes 0 and 7 are not
        // shown.
        const std::string address(report.begin() + 1, report.begin() + 7);
        const std::string text = "Burn Flash error, error address:" + address;
        return FailWithMessage(text, kError, MessageIcon::Error);
      }
      return Fail("the receiver reported a burn error");
    }
    if (*status == kBurnReport) {
      std::array<std::uint8_t, 6> report{};
      if (!ReadBytes(report, kBurnReportBudget)) return Fail("incomplete burn report");
      // The first four of the six bytes are decimal kilobytes: "0512" gives 512, that is 524288
      // bytes.
      kilobytes = LeadingDecimal(std::span(report).first(4));
    }
    const std::uint64_t bytes = kilobytes * 1024;
    if (progress) progress(Percent(bytes, progressTotal), bytes, progressTotal);
  }
}

std::optional<std::vector<std::uint8_t>> StbLink::Dump(const LinkProgress& progress) {
  Drain(4);
  if (!SendEchoed("dump\r", kEchoBudget)) return std::nullopt;
  std::array<std::uint8_t, 4> size{};
  if (!ReadBytes(size, kReplyBudget)) return Missing("no image length");
  const std::uint32_t length = LoadBe32(size.data());
  std::vector<std::uint8_t> image;
  if (length > kMaxDumpLength) {
    // E tells the receiver the image is refused, whereas O accepts it.
    port_.WriteByte(kReplyError);
    return Missing("image length " + std::to_string(length) + " is too large");
  }
  // The buffer holds the image plus its trailing four-byte CRC.
  image.resize(std::size_t{length} + 4);
  if (port_.WriteByte(kReplyOk) != 1) return Missing("cannot accept the image");
  const std::size_t total = image.size();
  // step is about one percent of the image, rounded up. Length 1000 gives step 11, so progress is
  // reported at indices 0, 11, 22 and so on.
  const std::size_t step = (std::size_t{length} + 103) / 100;
  int counter = 0;
  std::size_t have = 0;
  while (have < total) {
    const std::size_t got =
        port_.ReadSome(std::span(image).subspan(have), timings_.Budget(kDumpByteBudget));
    // ReadSome returning 0 means a per-read budget passed with nothing, which ends the dump.
    if (got == 0) {
      return Missing("the image stopped after " + std::to_string(have) + " bytes");
    }
    // The bar moves whenever the index of a received byte is a multiple of the step.
    for (std::size_t index = (have + step - 1) / step * step; index < have + got; index += step) {
      if (progress) progress(counter, index, total);
      ++counter;
    }
    have += got;
  }
  const auto body = std::span(image).first(length);
  // The last four bytes are the big-endian CRC of the body.
  if (Crc32Mpeg2(body) != LoadBe32(image.data() + length)) {
    FailWithMessage("Crc error!", kError, MessageIcon::Warning);
    return std::nullopt;
  }
  if (progress) progress(100, total, total);
  // The CRC bytes are dropped before the image is returned.
  image.resize(length);
  return image;
}

bool StbLink::Reboot() {
  if (!port_.IsOpen()) return Fail("the port is not open");
  const bool download = role_ == LinkRole::Download;
  Drain(50);
  if (download && !Pause(100)) return Fail("cancelled");
  // A download pauses first and allows the longer echo budget.
  if (!SendEchoed("reboot\r", download ? kLongEchoBudget : kEchoBudget)) return false;
  port_.Close();
  return true;
}

void StbLink::SendExit() {
  Drain(50);
  // ignoreCancel lets the sequence go out while a Cancel is set. It is written in one go, with no
  // echoes awaited.
  port_.WriteBytes(Bytes(kExitSequence), /*ignoreCancel=*/true);
  port_.Close();
}

}  // namespace kestravin
