// The new flash image the receiver builds in memory before a burn: its own first chunk, then
// at the address the PC gave, chunk after chunk in the PC's order, each either one of its own
// chunks (a move) or a chunk that came over the line (a transfer). Unused flash reads 0xFF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

namespace kestravin::stbsim {

struct BurnImage {
  std::vector<std::uint8_t> bytes;
  std::uint32_t address = 0;  // where the written part starts: the second chunk
};

struct BurnFault {
  std::uint32_t address = 0;  // the flash address of the chunk that is not sound
};

class FlashAssembly {
 public:
  // Starts over. `flash` is the receiver's current flash; its first chunk stays, and the
  // second chunk of the new image goes to `address`. False when the first chunk does not end
  // before `address` or the address lies outside a flash of `flashSize` bytes.
  bool Start(std::span<const std::uint8_t> flash, std::uint32_t address, std::uint32_t flashSize);
  bool Started() const { return started_; }
  void Clear();

  // Where the next chunk goes in the new image.
  std::uint64_t Cursor() const { return cursor_; }
  // Whether `bytes` more fit at the cursor.
  bool Fits(std::uint64_t bytes) const;
  // Puts `chunk` (header included) at the cursor, in a slot of `slot` bytes (0: the chunk's
  // own size). False, and nothing placed, when the slot is smaller than the chunk or the
  // chunk does not fit.
  bool Place(std::span<const std::uint8_t> chunk, std::uint32_t slot);
  // Marks the image unsound at the cursor: a chunk came over the line that is not one.
  void MarkBroken() { broken_ = true; }

  // The image to burn: every chunk's next is its distance to the one after it, the last
  // one's 0; at least `minimumSize` bytes long. A chain that does not walk whole gives the
  // address of the first chunk that fails.
  std::variant<BurnImage, BurnFault> Finish(std::size_t minimumSize) const;

 private:
  bool started_ = false;
  bool broken_ = false;
  std::uint32_t brokenAt_ = 0;
  std::uint32_t address_ = 0;
  std::uint32_t flashSize_ = 0;
  std::uint64_t cursor_ = 0;
  std::uint64_t end_ = 0;  // past the last byte placed
  std::vector<std::uint8_t> image_;
  std::vector<std::uint32_t> starts_;  // of every placed chunk, the first one included
};

}  // namespace kestravin::stbsim
