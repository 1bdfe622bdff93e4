/*
 * Bounds-checked reads over a byte span: each read goes through ReadBytes, which moves the cursor
 * only when enough bytes remain, and the 16- and 32-bit forms decode little-endian.
 */
#include "support/byte_reader.hpp"

#include "support/byte_order.hpp"

namespace kestravin {

bool ByteReader::ReadBytes(std::size_t n, std::span<const std::uint8_t>& out) {
  if (n > Remaining()) return false;
  out = bytes_.subspan(pos_, n);
  pos_ += n;
  return true;
}

bool ByteReader::ReadLe16(std::uint16_t& out) {
  std::span<const std::uint8_t> b;
  if (!ReadBytes(2, b)) return false;
  out = LoadLe16(b.data());
  return true;
}

bool ByteReader::ReadLe32(std::uint32_t& out) {
  std::span<const std::uint8_t> b;
  if (!ReadBytes(4, b)) return false;
  out = LoadLe32(b.data());
  return true;
}

}  // namespace kestravin
