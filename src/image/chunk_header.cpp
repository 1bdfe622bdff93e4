/*
 * Converts between a chunk header and its fields: four big-endian words (id, length, next, crc),
 * three text fields of at most kChunkTextSize bytes, and rest bytes copied unchanged. It also
 * builds the fixed header of a generated default database and stamps a generated chunk's length
 * and crc in place.
 */
#include "image/chunk_header.hpp"

#include <algorithm>
#include <limits>
#include <string_view>

#include "support/byte_order.hpp"
#include "support/crc32.hpp"

namespace kestravin {
namespace {

constexpr std::size_t kNameOffset = 16;
constexpr std::size_t kText2Offset = 32;
constexpr std::size_t kText3Offset = 48;

// Stops at the first zero or after kChunkTextSize bytes, so a field filled to its end needs no
// terminator.
std::string DecodeText(const std::uint8_t* p) {
  std::size_t n = 0;
  while (n < kChunkTextSize && p[n] != 0)
    ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

// Writes no terminator: shorter text relies on the zeroed array of EncodeChunkHeader for padding,
// and longer text is cut to kChunkTextSize bytes.
void EncodeText(const std::string& text, std::uint8_t* p) {
  const std::size_t n = std::min(text.size(), kChunkTextSize);
  std::copy_n(text.begin(), n, p);
}

}  // namespace

std::optional<ChunkHeader> DecodeChunkHeader(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kChunkHeaderSize) return std::nullopt;
  const std::uint8_t* p = bytes.data();
  ChunkHeader h;
  h.id = LoadBe32(p);
  h.length = LoadBe32(p + 4);
  h.next = LoadBe32(p + 8);
  h.crc = LoadBe32(p + 12);
  h.name = DecodeText(p + kNameOffset);
  h.text2 = DecodeText(p + kText2Offset);
  h.text3 = DecodeText(p + kText3Offset);
  std::copy_n(p + kChunkRestOffset, h.rest.size(), h.rest.begin());
  return h;
}

std::array<std::uint8_t, kChunkHeaderSize> EncodeChunkHeader(const ChunkHeader& header) {
  std::array<std::uint8_t, kChunkHeaderSize> out{};
  std::uint8_t* p = out.data();
  StoreBe32(p, header.id);
  StoreBe32(p + 4, header.length);
  StoreBe32(p + 8, header.next);
  StoreBe32(p + 12, header.crc);
  EncodeText(header.name, p + kNameOffset);
  EncodeText(header.text2, p + kText2Offset);
  EncodeText(header.text3, p + kText3Offset);
  std::copy(header.rest.begin(), header.rest.end(), p + kChunkRestOffset);
  return out;
}

ChunkHeader GeneratedDefaultDbHeader() {
  ChunkHeader h;
  h.id = kDefaultDbChunkId;
  // StampGeneratedDefaultDb rewrites the length and crc words, at bytes 4 and 12, of a chunk's
  // bytes.
  h.length = 0x00015202u;
  h.next = 0x0001FF80u;
  h.crc = 0x47419429u;
  h.name = "defaultdb";
  h.text2 = "1.0.0";
  h.text3 = "2005-8-11";
  const std::string_view signature = "Dunmarrow";
  std::copy(signature.begin(), signature.end(), h.rest.begin());
  return h;
}

bool StampGeneratedDefaultDb(std::span<std::uint8_t> chunk, std::size_t generatedBytes) {
  if (chunk.size() < kChunkHeaderSize) return false;
  if (generatedBytes > chunk.size() - kChunkHeaderSize) return false;
  // The crc covers the header's texts (112 bytes) as well as the generated database.
  const std::uint64_t length = std::uint64_t{generatedBytes} + kChunkHeaderSize - kChunkCrcStart;
  // The length field has 32 bits; a larger sum is refused rather than truncated.
  if (length > std::numeric_limits<std::uint32_t>::max()) return false;
  // The covered span runs from kChunkCrcStart through the last generated byte, which is the same
  // range the chain walk checks.
  const auto covered = chunk.subspan(kChunkCrcStart, static_cast<std::size_t>(length));
  StoreBe32(chunk.data() + 4, static_cast<std::uint32_t>(length));
  StoreBe32(chunk.data() + 12, Crc32Mpeg2(covered));
  return true;
}

}  // namespace kestravin
