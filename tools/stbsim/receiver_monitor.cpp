/*
 * Runs the receiver's monitor one byte at a time: Receive watches for the exit sequence, then
 * hands each byte to Take, which acts according to state_ (line entry, comtest signature, block
 * transfer, dump answer, stalled). A finished line goes to RunLine, which picks the command.
 * version reports the flash type and the chunk headers of flash_. address, move and transfer build
 * a new image in assembly_, and burn finishes that image, stores it through writer_ and reloads
 * flash_ and chunks_. The faults in options_ change the answers at fixed points, and every answer
 * is only appended to the caller's out.
 */
#include "receiver_monitor.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <sstream>
#include <variant>

#include "image/chunk_chain.hpp"
#include "image/chunk_header.hpp"
#include "support/byte_order.hpp"
#include "support/crc32.hpp"

namespace kestravin::stbsim {
namespace {

// Single-byte answers; E also opens a burn error and ends a dump.
constexpr std::uint8_t kOk = 'O';
constexpr std::uint8_t kError = 'E';
constexpr std::uint8_t kBurnReport = 'B';
constexpr std::uint8_t kBurnDone = 'F';
constexpr std::string_view kExitSequence = "HVWP_YRO";
constexpr std::size_t kBlockSize = 1024;
constexpr std::size_t kCrcSize = 4;
// A longer line is marked too long and ignored as a whole when its carriage return arrives.
constexpr std::size_t kLongestLine = 80;
constexpr std::size_t kLongestSignature = 64;
// Burn progress is reported once for every 8 KiB written.
constexpr std::uint32_t kReportEvery = 8 * 1024;
constexpr std::uint8_t kSecondCode = 0;
// The version payload's length goes out in two bytes, so the payload is held to this size.
constexpr std::size_t kLongestInfo = 0xFFFF;
// Line noise: none of it is a character the PC sends.
constexpr std::uint8_t kGarbage[] = {0x00, 0xFF, 0x55, 0xAA, 0x13, 0x11, 0x80, 0x7F, 0xFE, 0x01,
                                     0x00, 0xFF, 0x55, 0xAA, 0x13, 0x11, 0x80, 0x7F, 0xFE, 0x01,
                                     0x00, 0xFF, 0x55, 0xAA, 0x13, 0x11, 0x80, 0x7F, 0xFE, 0x01,
                                     0x00, 0xFF, 0x55, 0xAA, 0x13, 0x11, 0x80, 0x7F, 0xFE, 0x01};

// Splits on any run of whitespace, e.g. "  move 3  0 " gives "move", "3", "0".
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;)
    words.push_back(w);
  return words;
}

// Only a whole unsigned decimal counts: "", "12x", "-1", "+1" and values above 4294967295 give
// nullopt.
std::optional<std::uint32_t> Number(const std::string& text) {
  std::uint32_t value = 0;
  const auto* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  std::uint8_t bytes[4];
  StoreBe32(bytes, value);
  out.insert(out.end(), bytes, bytes + 4);
}

void PutText(std::vector<std::uint8_t>& out, const char* text) {
  for (; *text != '\0'; ++text)
    out.push_back(static_cast<std::uint8_t>(*text));
}

// E, then eight bytes whose second to seventh are the flash address in hex.
void PutBurnError(std::vector<std::uint8_t>& out, std::uint32_t address) {
  char text[16];
  // The address is masked to 24 bits and printed as six hex digits, e.g. 0x12345 gives "
  // 012345\r".
  std::snprintf(text, sizeof text, " %06X\r", address & 0xFFFFFFu);
  out.push_back(kError);
  PutText(out, text);
}

// Four digits capped at 9999, e.g. 24 gives "B0024KB".
void PutBurnReport(std::vector<std::uint8_t>& out, std::uint32_t kilobytes) {
  char text[16];
  std::snprintf(text, sizeof text, "%04u", std::min(kilobytes, 9999u));
  out.push_back(kBurnReport);
  PutText(out, text);
  PutText(out, "KB");
}

}  // namespace

// chunks_ is scanned from flash_ in the initializer list, which works only because flash_ is
// declared before chunks_ and so is already moved in.
ReceiverMonitor::ReceiverMonitor(std::vector<std::uint8_t> flash, MonitorOptions options,
                                 FlashWriter writer)
    : flash_(std::move(flash)),
      chunks_(ScanChunkChain(std::span<const std::uint8_t>(flash_)).visited),
      options_(options),
      writer_(std::move(writer)) {}

MonitorEvent ReceiverMonitor::Receive(std::span<const std::uint8_t> bytes,
                                      std::vector<std::uint8_t>& out) {
  // lastEight_ keeps at most as many characters as the exit sequence has, and it is checked before
  // the state is looked at. This means the sequence ends the session even when the monitor is
  // silent or stalled.
  for (const std::uint8_t byte : bytes) {
    // The exit sequence is heard in every state, also in the middle of a transfer.
    lastEight_.push_back(static_cast<char>(byte));
    if (lastEight_.size() > kExitSequence.size()) lastEight_.erase(0, 1);
    if (lastEight_ == kExitSequence) return MonitorEvent::kExit;
    // The noise goes out only once per process, ahead of the answer to the first byte received.
    // LineClosed does not reset garbageSent_.
    if (options_.faults.Has(Fault::kGarbage) && !garbageSent_) {
      garbageSent_ = true;
      out.insert(out.end(), std::begin(kGarbage), std::end(kGarbage));
    }
    const MonitorEvent event = Take(byte, out);
    if (event != MonitorEvent::kNone) return event;
  }
  return MonitorEvent::kNone;
}

// Resets only what belongs to one session. silent_, garbageSent_, transfersSeen_, lineFaultSpent_
// and flash_ survive, so one-shot faults stay spent across reconnects.
void ReceiverMonitor::LineClosed() {
  state_ = State::kLine;
  line_.clear();
  lineTooLong_ = false;
  signatureLeft_ = 0;
  identified_ = false;
  lastEight_.clear();
  assembly_.Clear();
  transferred_.clear();
  block_.clear();
  flipAt_.reset();
}

MonitorEvent ReceiverMonitor::Take(std::uint8_t byte, std::vector<std::uint8_t>& out) {
  // Once silent, no byte is echoed or answered, whatever the state.
  if (silent_) return MonitorEvent::kNone;
  switch (state_) {
    case State::kStalled:
      return MonitorEvent::kNone;
    case State::kBlock:
      return TakeBlockByte(byte, out);
    case State::kDumpWait:
      TakeDumpAnswer(byte, out);
      return MonitorEvent::kNone;
    // Each signature byte is echoed and counted: after "comtest 5", the fifth byte without a
    // carriage return sets identified_.
    case State::kSignature:
      Echo(byte, out);
      // A carriage return gives up the identification: the PC starts it again.
      if (byte == '\r') {
        state_ = State::kLine;
      } else if (--signatureLeft_ == 0) {
        identified_ = true;
        state_ = State::kLine;
      }
      return MonitorEvent::kNone;
    case State::kLine:
      break;
  }
  // The bad echo flips bit 0x20 of the first byte of every line once the PC is identified, e.g.
  // 'v' comes back as 'V'. A lone carriage return never counts as that first byte.
  const bool firstOfLine = line_.empty() && !lineTooLong_ && byte != '\r';
  if (firstOfLine && identified_ && options_.faults.Has(Fault::kBadEcho)) {
    Echo(byte ^ 0x20u, out);
  } else {
    Echo(byte, out);
  }
  if (byte == '\r') return RunLine(out);
  // Control and non-ASCII bytes are echoed but not kept in the line.
  if (byte < 0x20 || byte > 0x7E) return MonitorEvent::kNone;
  if (line_.size() < kLongestLine) {
    line_.push_back(static_cast<char>(byte));
  } else {
    lineTooLong_ = true;
  }
  return MonitorEvent::kNone;
}

void ReceiverMonitor::Echo(std::uint8_t byte, std::vector<std::uint8_t>& out) {
  if (!options_.faults.Has(Fault::kNoEcho)) out.push_back(byte);
}

MonitorEvent ReceiverMonitor::RunLine(std::vector<std::uint8_t>& out) {
  // A too-long line gives no words, so it runs nothing and gets no answer.
  const auto words = lineTooLong_ ? std::vector<std::string>{} : Words(line_);
  line_.clear();
  lineTooLong_ = false;
  if (words.empty()) return MonitorEvent::kNone;
  const std::string& command = words[0];
  // A comtest whose count is missing, zero or above 64 is ignored without a reply.
  if (command == "comtest" && words.size() == 2) {
    const auto count = Number(words[1]);
    if (count && *count > 0 && *count <= kLongestSignature) {
      signatureLeft_ = *count;
      identified_ = false;
      state_ = State::kSignature;
    }
  } else if (command == "version" && words.size() == 1) {
    Version(out);
  } else if (command == "address") {
    Address(words, out);
  } else if (command == "move") {
    Move(words, out);
  } else if (command == "transfer") {
    Transfer(words, out);
  } else if (command == "burn" && words.size() == 1) {
    Burn(out);
  } else if (command == "dump" && words.size() == 1) {
    Dump(out);
  } else if (command == "reboot" && words.size() == 1) {
    // The silent flag is set before the reboot event returns, so the reboot echo is the last
    // answer.
    silent_ = options_.faults.Has(Fault::kSilentAfterReboot);
    return MonitorEvent::kReboot;
  }
  // Anything else is not a command of this monitor; it says nothing.
  return MonitorEvent::kNone;
}

// The answer is a two-byte big-endian length, the payload, then a four-byte big-endian
// CRC32/MPEG-2 of the payload. The payload is the type byte, kSecondCode, and each chunk header in
// chain order; e.g. two chunks give a length of 2 + 2 * kChunkHeaderSize.
void ReceiverMonitor::Version(std::vector<std::uint8_t>& out) {
  std::vector<std::uint8_t> payload;
  const bool unknown = options_.faults.Has(Fault::kUnknownFlashType);
  payload.push_back(static_cast<std::uint8_t>(unknown ? 0 : options_.flashType));
  payload.push_back(kSecondCode);
  for (const auto& chunk : chunks_) {
    // Headers stop before one would push the payload past what the length field can state.
    if (payload.size() + kChunkHeaderSize > kLongestInfo) break;
    const auto header =
        std::span<const std::uint8_t>(flash_).subspan(chunk.offset, kChunkHeaderSize);
    payload.insert(payload.end(), header.begin(), header.end());
  }
  std::uint32_t crc = Crc32Mpeg2(payload);
  if (options_.faults.Has(Fault::kBadInfoCrc)) crc ^= 1u;
  std::uint8_t length[2];
  StoreBe16(length, static_cast<std::uint16_t>(payload.size()));
  out.insert(out.end(), length, length + 2);
  out.insert(out.end(), payload.begin(), payload.end());
  PutBe32(out, crc);
}

void ReceiverMonitor::Address(const std::vector<std::string>& words,
                              std::vector<std::uint8_t>& out) {
  const auto address = words.size() == 2 ? Number(words[1]) : std::nullopt;
  // A missing or unparsable address, or a Start that fails, answers E. Every address command
  // forgets flipAt_, so the position is chosen again for the new assembly.
  const bool ok = address && assembly_.Start(flash_, *address, options_.flashSize);
  flipAt_.reset();
  out.push_back(ok ? kOk : kError);
}

// Copies a chunk already in flash_, found by id, into the assembly with the given slot size.
void ReceiverMonitor::Move(const std::vector<std::string>& words, std::vector<std::uint8_t>& out) {
  const auto id = words.size() == 3 ? Number(words[1]) : std::nullopt;
  const auto slot = words.size() == 3 ? Number(words[2]) : std::nullopt;
  bool ok = false;
  if (id && slot) {
    const auto own = std::find_if(chunks_.begin(), chunks_.end(),
                                  [&](const VisitedChunk& c) { return c.header.id == *id; });
    if (own != chunks_.end()) {
      // size is the chunk with its header and CRC. take starts from the stride to the next chunk
      // (padding included), or from size when next is 0, and is then cut to the slot and to the
      // end of the flash. For example, with next 0x1000 and slot 0x800, 0x800 bytes move, provided
      // size is at most 0x800.
      const std::uint64_t size = std::uint64_t{own->header.length} + kChunkCrcStart;
      // The chunk takes its slot's padding along, as far as the new slot has room for it.
      std::uint64_t take = own->header.next != 0 ? own->header.next : size;
      // Slot 0 puts no limit on the padding taken.
      if (*slot != 0) take = std::min<std::uint64_t>(take, *slot);
      take = std::min<std::uint64_t>(take, flash_.size() - own->offset);
      if (take >= size) {
        const auto bytes = std::span<const std::uint8_t>(flash_).subspan(own->offset, take);
        ok = assembly_.Place(bytes, *slot);
      }
    }
  }
  out.push_back(ok ? kOk : kError);
}

void ReceiverMonitor::Transfer(const std::vector<std::string>& words,
                               std::vector<std::uint8_t>& out) {
  const auto parsed = words.size() == 2 ? Number(words[1]) : std::nullopt;
  const std::uint32_t count = parsed.value_or(0);
  // A count of 0 is accepted as an empty transfer: O, and the monitor stays at the line. A nonzero
  // count must hold at least a chunk header and fit in the assembly.
  const bool ok = parsed && assembly_.Started() &&
                  (count == 0 || (count >= kChunkHeaderSize && assembly_.Fits(count)));
  out.push_back(ok ? kOk : kError);
  if (!ok || count == 0) return;
  transferCount_ = count;
  transferred_.clear();
  transferred_.reserve(count);
  block_.clear();
  // Counts deliveries of the current block, starting at 1 for the first.
  blockDeliveries_ = 1;
  ++transfersSeen_;
  state_ = State::kBlock;
}

// Only block 0 is refused. The once fault refuses the first delivery of block 0 in every transfer.
// The twice fault refuses every delivery of block 0 during the first transfer since the process
// started.
bool ReceiverMonitor::BlockRefused(std::size_t blockIndex) const {
  if (blockIndex != 0) return false;
  if (options_.faults.Has(Fault::kBlockErrorOnce) && blockDeliveries_ == 1) return true;
  return options_.faults.Has(Fault::kBlockErrorTwice) && transfersSeen_ == 1;
}

MonitorEvent ReceiverMonitor::TakeBlockByte(std::uint8_t byte, std::vector<std::uint8_t>& out) {
  block_.push_back(byte);
  // The data part of the current block is 1024 bytes except in the last block. For example, a
  // count of 2500 gives blocks of 1024, 1024 and 452 bytes, each followed by 4 CRC bytes.
  const std::size_t data = std::min<std::size_t>(kBlockSize, transferCount_ - transferred_.size());
  if (block_.size() < data + kCrcSize) return MonitorEvent::kNone;

  const std::size_t blockIndex = transferred_.size() / kBlockSize;
  const std::size_t lastIndex = (transferCount_ - 1) / kBlockSize;
  // Stall and hangup strike at the end of block 1, or of block 0 when there is only one block, and
  // only during the first transfer since the process started.
  if (transfersSeen_ == 1 && !lineFaultSpent_ &&
      blockIndex == std::min<std::size_t>(1, lastIndex)) {
    if (options_.faults.Has(Fault::kStall)) {
      lineFaultSpent_ = true;
      block_.clear();
      // Stalled, the monitor ignores everything but the exit sequence until LineClosed.
      state_ = State::kStalled;
      return MonitorEvent::kNone;
    }
    if (options_.faults.Has(Fault::kHangUp)) {
      lineFaultSpent_ = true;
      return MonitorEvent::kHangUp;
    }
  }

  const auto payload = std::span<const std::uint8_t>(block_).first(data);
  // The CRC follows the data, big-endian.
  const bool crcOk = Crc32Mpeg2(payload) == LoadBe32(block_.data() + data);
  if (crcOk && !BlockRefused(blockIndex)) {
    transferred_.insert(transferred_.end(), payload.begin(), payload.end());
    blockDeliveries_ = 1;
    out.push_back(kOk);
    if (transferred_.size() == transferCount_) {
      FinishTransfer();
      state_ = State::kLine;
    }
  } else {
    // On a refusal or a bad CRC, transferred_ is unchanged, so the PC's next block is taken as
    // this same block again.
    ++blockDeliveries_;
    out.push_back(kError);
  }
  block_.clear();
  return MonitorEvent::kNone;
}

// The last block has already been answered with O, so a transfer that is not exactly one chunk, or
// that cannot be placed, only marks the assembly broken.
void ReceiverMonitor::FinishTransfer() {
  // What came over the line must be one whole chunk: its header says how long it is.
  const auto header = DecodeChunkHeader(transferred_);
  const bool whole = header &&
                     std::uint64_t{header->length} + kChunkCrcStart == transferred_.size() &&
                     (header->next == 0 || header->next >= transferred_.size());
  const std::uint64_t at = assembly_.Cursor();
  if (!whole || !assembly_.Place(transferred_, header->next)) {
    assembly_.MarkBroken();
  } else if (!flipAt_) {
    // Only the first chunk transferred after an address sets the flip position: the cursor where
    // it lands, plus kChunkCrcStart, plus half its length. For example, cursor 0x10000 and length
    // 0x200 give 0x10000 + kChunkCrcStart + 0x100.
    flipAt_ = at + kChunkCrcStart + header->length / 2;
  }
  transferred_.clear();
}

void ReceiverMonitor::Burn(std::vector<std::uint8_t>& out) {
  // Every burn answers O first, before the outcome is known.
  out.push_back(kOk);
  const auto result = assembly_.Finish(flash_.size());
  assembly_.Clear();
  if (const auto* fault = std::get_if<BurnFault>(&result)) {
    PutBurnError(out, fault->address);
    return;
  }
  auto image = std::get<BurnImage>(result);
  // A flash cell that took the wrong value while the burn went on as if it had not.
  if (options_.faults.Has(Fault::kFlippedByte) && flipAt_ && *flipAt_ < image.bytes.size()) {
    image.bytes[static_cast<std::size_t>(*flipAt_)] ^= 0x01u;
  }
  // From the second chunk to the end; nothing when no chunk follows the first.
  const auto total = static_cast<std::uint32_t>(
      image.bytes.size() > image.address ? image.bytes.size() - image.address : 0);
  const bool failHalfway = options_.faults.Has(Fault::kBurnError);
  std::uint32_t written = kReportEvery;
  for (; written < total; written += kReportEvery) {
    if (failHalfway && written >= total / 2) {
      PutBurnError(out, image.address + written);
      return;
    }
    PutBurnReport(out, written / 1024);
  }
  if (failHalfway) {
    PutBurnError(out, image.address);
    return;
  }
  PutBurnReport(out, (total + 1023) / 1024);
  // Without a writer, or when storing fails, the burn ends in E and flash_ keeps the old image.
  if (!writer_ || !writer_(image.bytes)) {
    PutBurnError(out, image.address);
    return;
  }
  // The chain is rescanned so that version and move see the image just burnt.
  flash_ = image.bytes;
  chunks_ = ScanChunkChain(std::span<const std::uint8_t>(flash_)).visited;
  out.push_back(kBurnDone);
}

void ReceiverMonitor::Dump(std::vector<std::uint8_t>& out) {
  // Sends the flash size as four big-endian bytes, then waits for the PC's O or E before sending
  // the flash.
  PutBe32(out, static_cast<std::uint32_t>(flash_.size()));
  state_ = State::kDumpWait;
}

void ReceiverMonitor::TakeDumpAnswer(std::uint8_t byte, std::vector<std::uint8_t>& out) {
  if (byte == kError) {
    state_ = State::kLine;
    return;
  }
  // Anything but O or E is not an answer; the receiver keeps waiting.
  if (byte != kOk) return;
  // With the stall fault, the first dump sends only the first half of the flash and then stalls.
  if (options_.faults.Has(Fault::kStall) && !lineFaultSpent_) {
    lineFaultSpent_ = true;
    out.insert(out.end(), flash_.begin(),
               flash_.begin() + static_cast<std::ptrdiff_t>(flash_.size() / 2));
    state_ = State::kStalled;
    return;
  }
  std::uint32_t crc = Crc32Mpeg2(flash_);
  if (options_.faults.Has(Fault::kBadDumpCrc)) crc ^= 1u;
  out.insert(out.end(), flash_.begin(), flash_.end());
  PutBe32(out, crc);
  state_ = State::kLine;
}

}  // namespace kestravin::stbsim
