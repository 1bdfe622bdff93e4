/*
 * Builds the flash image to burn. Start copies the receiver's first chunk and puts the cursor at
 * the PC's address, and each Place copies one chunk at the cursor and advances it by its slot.
 * Finish then rewrites every chunk's next field from starts_ and walks the result. starts_ holds
 * one offset per chunk, the first chunk's 0 included, so it also gives the count the walk must
 * reach.
 */
#include "flash_assembly.hpp"

#include <algorithm>

#include "image/chunk_chain.hpp"
#include "image/chunk_header.hpp"
#include "support/byte_order.hpp"

namespace kestravin::stbsim {
namespace {

// Byte offset of the big-endian next field within a chunk header, which Finish overwrites for
// every placed chunk.
constexpr std::size_t kNextOffset = 8;

}  // namespace

void FlashAssembly::Clear() {
  *this = FlashAssembly();
}

bool FlashAssembly::Start(std::span<const std::uint8_t> flash, std::uint32_t address,
                          std::uint32_t flashSize) {
  // Clears first, so a Start that fails leaves the assembly not started.
  Clear();
  const auto first = DecodeChunkHeader(flash);
  if (!first) return false;
  const std::uint64_t firstSize = std::uint64_t{first->length} + kChunkCrcStart;
  // The first chunk's next becomes `address`, so the address must not fall inside that chunk or
  // exceed kMaxChunkNext, and a whole header must fit there.
  if (address < firstSize || address > kMaxChunkNext ||
      std::uint64_t{address} + kChunkHeaderSize > flashSize) {
    return false;
  }
  // The first chunk keeps its own slot, padding included, as far as the address leaves room.
  const std::uint64_t ownSlot = first->next != 0 ? first->next : firstSize;
  // For a first chunk 0x40 bytes long with next 0x100 and address 0x80, 0x80 bytes are kept and
  // the padding beyond the address is dropped; a flash shorter than the chunk fails the check
  // below.
  const std::size_t kept =
      static_cast<std::size_t>(std::min<std::uint64_t>({address, ownSlot, flash.size()}));
  if (firstSize > kept) return false;
  // A flash file longer than its flash type says keeps its length.
  image_.assign(std::max<std::size_t>(flashSize, flash.size()), 0xFF);
  std::copy_n(flash.begin(), kept, image_.begin());
  started_ = true;
  address_ = address;
  flashSize_ = flashSize;
  cursor_ = address;
  end_ = kept;
  starts_.push_back(0);
  return true;
}

bool FlashAssembly::Fits(std::uint64_t bytes) const {
  return started_ && cursor_ + bytes <= flashSize_;
}

bool FlashAssembly::Place(std::span<const std::uint8_t> chunk, std::uint32_t slot) {
  if (!started_ || chunk.size() < kChunkHeaderSize) return false;
  // A nonzero slot must hold the whole chunk; the rest of the slot keeps the 0xFF fill.
  if (slot != 0 && slot < chunk.size()) return false;
  if (!Fits(chunk.size())) return false;
  std::copy(chunk.begin(), chunk.end(), image_.begin() + static_cast<std::ptrdiff_t>(cursor_));
  starts_.push_back(static_cast<std::uint32_t>(cursor_));
  end_ = std::max(end_, cursor_ + chunk.size());
  // For a 0x30-byte chunk in a 0x40 slot at cursor 0x1000, end_ becomes 0x1030 and the cursor
  // 0x1040.
  cursor_ += slot != 0 ? slot : chunk.size();
  return true;
}

std::variant<BurnImage, BurnFault> FlashAssembly::Finish(std::size_t minimumSize) const {
  if (!started_) return BurnFault{0};
  if (broken_)
    return BurnFault{static_cast<std::uint32_t>(std::min<std::uint64_t>(cursor_, flashSize_))};
  BurnImage out;
  out.address = address_;
  const std::size_t size =
      std::min<std::size_t>(std::max<std::size_t>(end_, minimumSize), image_.size());
  out.bytes.assign(image_.begin(), image_.begin() + static_cast<std::ptrdiff_t>(size));
  // The chain follows the chunks as they were placed; the last one ends it.
  for (std::size_t i = 0; i < starts_.size(); ++i) {
    // With chunks placed, the first chunk's next becomes `address`; with none, it becomes 0.
    const std::uint32_t next = i + 1 < starts_.size() ? starts_[i + 1] - starts_[i] : 0;
    StoreBe32(out.bytes.data() + starts_[i] + kNextOffset, next);
  }
  std::uint32_t failing = 0;
  // Each visited chunk leaves failing at its successor, so a walk that stops early reports the
  // chunk where it stopped.
  const int count = WalkChunkChain(std::span<const std::uint8_t>(out.bytes),
                                   [&](std::size_t offset, const ChunkHeader& header) {
                                     // The walk stops, if it does, at the chunk after this.
                                     failing = static_cast<std::uint32_t>(offset) + header.next;
                                   });
  if (count != static_cast<int>(starts_.size())) return BurnFault{failing};
  return out;
}

}  // namespace kestravin::stbsim
