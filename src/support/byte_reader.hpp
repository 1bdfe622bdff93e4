// A cursor over bytes from a file: every read says whether the bytes were there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kestravin {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool ReadLe16(std::uint16_t& out);
  bool ReadLe32(std::uint32_t& out);
  // The next n bytes, or false (and nothing consumed) when fewer remain.
  bool ReadBytes(std::size_t n, std::span<const std::uint8_t>& out);

  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return bytes_.size() - pos_; }
  bool AtEnd() const { return pos_ == bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace kestravin
