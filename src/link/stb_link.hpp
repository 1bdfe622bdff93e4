// The editor's side of the receiver's command monitor. The editor leads: each command goes
// out one character at a time and must come back as an echo; replies are short bytes (O
// accepted, E error, B and F during a burn) and CRC-protected blocks. Messages that the user
// sees go through the prompter; every other failure is silent and leaves its reason in
// Failure().
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/com_port.hpp"
#include "link/link_timings.hpp"
#include "link/stb_info.hpp"
#include "support/prompter.hpp"

namespace kestravin {

class CancelToken;

// An upload and a download talk slightly differently (pauses, echo budgets).
enum class LinkRole { Upload, Download };

inline constexpr std::uint8_t kReplyOk = 'O';
inline constexpr std::uint8_t kReplyError = 'E';
inline constexpr std::uint8_t kBurnReport = 'B';
inline constexpr std::uint8_t kBurnFinished = 'F';

inline constexpr std::size_t kTransferBlock = 1024;
inline constexpr std::string_view kExitSequence = "HVWP_YRO";
// The most a dump may announce: far above the largest flash (2 MB) the monitor knows of.
inline constexpr std::uint32_t kMaxDumpLength = 0x1000000;

struct LinkStats {
  LineCounters line;
  std::chrono::microseconds pauses{0};  // the protocol's pauses, as slept
};

// Progress of a long exchange: a whole percentage and the bytes behind it.
using LinkProgress =
    std::function<void(int percent, std::uint64_t bytes, std::uint64_t totalBytes)>;

class StbLink {
 public:
  StbLink(ComPort& port, Prompter& prompter, const CancelToken& cancel, LinkTimings timings,
          LinkRole role);

  // A pause the protocol prescribes; false when Cancel came during it.
  bool Pause(int milliseconds);
  // Discards what waits in the input queue, reading blocks of `block` bytes.
  void Drain(std::size_t block);
  bool SendEchoed(std::string_view text, std::uint64_t budget);
  bool Identify();
  // Opens the port and identifies the receiver, 21 times at most. `onOpened` runs after the
  // first pause of a download (the dialog shows its first label there).
  bool Connect(const std::string& device, int baud, const std::function<void()>& onOpened = {});
  std::optional<StbInfo> QueryInfo();
  bool SetAddress(std::uint32_t value);
  bool MoveChunk(std::uint32_t id, std::uint32_t slotSize);
  // "transfer N\r" and its O; the blocks follow with SendBlocks once the bytes are ready.
  bool StartTransfer(std::uint32_t count);
  // The bytes in blocks of 1024, each with its CRC; a block answered E is sent once more.
  // `accepted` gets the size of every accepted block.
  bool SendBlocks(std::span<const std::uint8_t> bytes,
                  const std::function<void(std::size_t)>& accepted = {});
  bool TransferChunk(std::span<const std::uint8_t> bytes,
                     const std::function<void(std::size_t)>& accepted = {});
  // "burn" and the receiver's reports until it finished. A Cancel does not cut the burn short:
  // it is held until the burn ended, `held` runs once as soon as it is seen, and Cancel counts
  // again afterwards.
  bool Burn(std::uint32_t progressTotal, const LinkProgress& progress = {},
            const std::function<void()>& held = {});
  // The receiver's whole flash, its CRC checked; nothing on failure.
  std::optional<std::vector<std::uint8_t>> Dump(const LinkProgress& progress = {});
  // "reboot\r"; closes the port when echoed.
  bool Reboot();
  // The exit sequence after a Cancel, then the port is closed. Runs despite the Cancel.
  void SendExit();

  // Why the last exchange failed, in words for a log or a test.
  const std::string& Failure() const { return failure_; }
  LinkStats Stats() const { return {port_.Counters(), paused_}; }

 private:
  bool Fail(std::string reason);
  bool FailWithMessage(std::string_view text, std::string_view title, MessageIcon icon);
  // A failure of an exchange that returns a value; the message has the application's title.
  std::nullopt_t Missing(std::string reason, bool withMessage = false);
  std::optional<std::uint8_t> ReadByte(std::uint64_t budget);
  bool ReadBytes(std::span<std::uint8_t> out, std::uint64_t budget);
  bool ExpectOk(std::uint64_t budget, std::string_view after);
  // Pieces of a command, each echoed and followed by its pause.
  bool SendPieces(std::initializer_list<std::string_view> pieces, int pauseMs, int lastPauseMs);
  bool BurnSteps(std::uint32_t progressTotal, const LinkProgress& progress);
  bool BurnStatus(std::uint32_t progressTotal, const LinkProgress& progress);
  void UseCancel(const CancelToken* cancel);
  void TellHeldCancel();

  ComPort& port_;
  Prompter& prompter_;
  const CancelToken* cancel_;
  const CancelToken* held_ = nullptr;  // the user's Cancel while the burn holds it
  bool heldTold_ = false;
  std::function<void()> onHeld_;
  LinkTimings timings_;
  LinkRole role_;
  std::mutex identifyLock_;
  std::string failure_;
  std::chrono::microseconds paused_{0};
};

}  // namespace kestravin
