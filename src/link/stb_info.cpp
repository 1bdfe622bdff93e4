/*
 * Decodes the receiver's information payload into an StbInfo. The first byte picks the flash size
 * from a fixed table, the second is kept as it is, and the rest is read as consecutive fixed-size
 * chunk headers.
 */
#include "link/stb_info.hpp"

#include "image/chunk_header.hpp"

namespace kestravin {
namespace {

constexpr std::size_t kMaxRecordText = 15;

// substr keeps shorter texts whole.
std::string Cut(const std::string& text) {
  return text.substr(0, kMaxRecordText);
}

}  // namespace

std::optional<std::uint32_t> FlashSizeOfType(std::uint8_t code) {
  switch (code) {
    case 1:
    case 2:
    case 7:
    case 10:
      return 0x80000u;
    case 3:
    case 4:
    case 8:
    case 9:
    case 11:
    case 13:
      return 0x100000u;
    case 5:
    case 6:
    case 12:
    case 14:
    case 15:
    case 16:
      return 0x200000u;
    default:
      return std::nullopt;
  }
}

std::optional<StbInfo> ParseStbInfo(std::span<const std::uint8_t> payload) {
  if (payload.size() < 2) return std::nullopt;
  const auto size = FlashSizeOfType(payload[0]);
  if (!size) return std::nullopt;
  StbInfo info;
  info.flashType = payload[0];
  info.secondCode = payload[1];
  info.flashSize = *size;
  // Integer division drops a trailing partial header: 2 + 300 bytes give two 128-byte headers, and
  // 44 bytes are ignored.
  const std::size_t count = (payload.size() - 2) / kChunkHeaderSize;
  for (std::size_t i = 0; i < count; ++i) {
    const auto h = DecodeChunkHeader(payload.subspan(2 + i * kChunkHeaderSize, kChunkHeaderSize));
    // Decoding stops at the first header that fails to decode, and the ones before it are kept.
    if (!h) break;
    info.chunks.push_back(
        {h->id, h->length, h->next, h->crc, Cut(h->name), Cut(h->text2), Cut(h->text3)});
  }
  return info;
}

}  // namespace kestravin
