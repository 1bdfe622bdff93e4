/*
 * Lays out test flash images as a chain of chunks, each a 128-byte header followed by its
 * contents. FlashImageBuilder places each planned chunk at the previous chunk's next link. It
 * writes id, length, link and three texts big-endian, then a CRC per chunk. RegionBuilder
 * separately writes records and encoded offset tables into a fixed-size region. BuildTypicalImage
 * puts such a region into an image of code, default-database and user-database chunks.
 */
#include "support/image_builder.hpp"

#include <algorithm>

#include "support/byte_order.hpp"
#include "support/crc32.hpp"

namespace kestravin::testing {
namespace {

constexpr std::size_t kHeader = 128;

// Text beyond 16 bytes is cut off; shorter text leaves the header's zeros after it.
void PutText(std::vector<std::uint8_t>& out, std::size_t at, const std::string& text) {
  std::copy_n(text.begin(), std::min<std::size_t>(text.size(), 16), out.begin() + at);
}

void PutU32Le(std::vector<std::uint8_t>& out, std::uint32_t v) {
  std::uint8_t b[4];
  StoreLe32(b, v);
  out.insert(out.end(), b, b + 4);
}

}  // namespace

ChunkPlan Chunk(std::uint32_t id, std::vector<std::uint8_t> contents) {
  ChunkPlan chunk;
  chunk.id = id;
  chunk.contents = std::move(contents);
  return chunk;
}

HeaderPlan Header(std::string name, std::vector<std::int32_t> offsets) {
  HeaderPlan plan;
  plan.name = std::move(name);
  plan.offsets = std::move(offsets);
  return plan;
}

FlashImageBuilder& FlashImageBuilder::Add(ChunkPlan chunk) {
  chunks_.push_back(std::move(chunk));
  return *this;
}

// An explicit next wins, and the last chunk links to 0. Otherwise header plus contents is rounded
// up to the alignment: with an alignment of 0x1000, 128 + 0x200 bytes gives 0x1000.
std::uint32_t FlashImageBuilder::NextOf(std::size_t index) const {
  const ChunkPlan& c = chunks_[index];
  if (c.next) return *c.next;
  if (index + 1 == chunks_.size()) return 0;
  const std::size_t size = kHeader + c.contents.size();
  return static_cast<std::uint32_t>((size + alignment_ - 1) / alignment_ * alignment_);
}

BuiltImage FlashImageBuilder::Build() const {
  BuiltImage image;
  std::size_t at = 0;
  for (std::size_t i = 0; i < chunks_.size(); ++i) {
    const ChunkPlan& c = chunks_[i];
    const std::uint32_t next = NextOf(i);
    // A chunk takes at least its own bytes even when next is smaller. Growth is filled with
    // padding_, and zeroing the header below keeps unwritten fields at zero.
    const std::size_t end = at + std::max<std::size_t>(kHeader + c.contents.size(), next);
    if (image.bytes.size() < end) image.bytes.resize(end, padding_);
    std::uint8_t* h = image.bytes.data() + at;
    std::fill_n(h, kHeader, 0);
    StoreBe32(h, c.id);
    // The default length counts the header bytes after the first 16 plus the contents: 112 +
    // contents.
    StoreBe32(h + 4,
              c.length.value_or(static_cast<std::uint32_t>(kHeader - 16 + c.contents.size())));
    StoreBe32(h + 8, next);
    PutText(image.bytes, at + 16, c.name);
    PutText(image.bytes, at + 32, c.text2);
    PutText(image.bytes, at + 48, c.text3);
    std::copy(c.contents.begin(), c.contents.end(), image.bytes.begin() + at + kHeader);
    image.offsets.push_back(at);
    // next is relative to this chunk's start, so offsets add up.
    at += next;
  }
  // Backwards, so a chunk's crc sees the final bytes of any later header it covers.
  for (std::size_t i = chunks_.size(); i-- > 0;) {
    std::uint8_t* h = image.bytes.data() + image.offsets[i];
    // Chunks without a CRC keep this constant in place of a sum.
    std::uint32_t crc = 0x4E435243u;
    if (chunks_[i].crc != ChunkCrc::NoCrc) {
      const std::size_t from = image.offsets[i] + 16;
      // The sum covers the stored length from byte 16, clipped at the image's end.
      const std::size_t n = std::min<std::size_t>(LoadBe32(h + 4), image.bytes.size() - from);
      crc = Crc32Mpeg2(std::span(image.bytes).subspan(from, n));
      // Flipping the lowest bit makes the stored sum never match.
      if (chunks_[i].crc == ChunkCrc::Wrong) crc ^= 1;
    }
    StoreBe32(h + 12, crc);
  }
  return image;
}

// Layout: tag, name, option byte, extra length and extra bytes, a little-endian 16-bit count
// (offsets' size unless set), each offset as 32-bit little-endian, then the end marker. keepBytes
// only ever shortens the result.
std::vector<std::uint8_t> EncodeHeader(const HeaderPlan& plan) {
  std::vector<std::uint8_t> out(plan.tag.begin(), plan.tag.end());
  out.insert(out.end(), plan.name.begin(), plan.name.end());
  out.push_back(plan.option);
  out.push_back(static_cast<std::uint8_t>(plan.extra.size()));
  out.insert(out.end(), plan.extra.begin(), plan.extra.end());
  const std::uint16_t n = plan.count.value_or(static_cast<std::uint16_t>(plan.offsets.size()));
  out.push_back(static_cast<std::uint8_t>(n));
  out.push_back(static_cast<std::uint8_t>(n >> 8));
  for (std::int32_t offset : plan.offsets)
    PutU32Le(out, static_cast<std::uint32_t>(offset));
  PutU32Le(out, plan.endMarker);
  if (plan.keepBytes && *plan.keepBytes < out.size()) out.resize(*plan.keepBytes);
  return out;
}

// Writes are clipped to the region: a start past the end writes nothing, and a tail past the end
// is dropped.
void RegionBuilder::Put(std::size_t at, std::span<const std::uint8_t> bytes) {
  if (at >= bytes_.size()) return;
  const std::size_t n = std::min(bytes.size(), bytes_.size() - at);
  std::copy_n(bytes.begin(), n, bytes_.begin() + at);
}

std::int32_t RegionBuilder::AddRecord(std::span<const std::uint8_t> record) {
  const std::size_t at = cursor_;
  Put(at, record);
  // The cursor moves by the full size even when clipped, so later offsets stay where a larger
  // region would put them.
  cursor_ += record.size();
  return static_cast<std::int32_t>(at);
}

std::int32_t RegionBuilder::AddRecord(std::size_t size, std::uint8_t fill) {
  const std::vector<std::uint8_t> record(size, fill);
  return AddRecord(record);
}

// An explicit position writes there without moving the cursor; otherwise the header is appended.
std::size_t RegionBuilder::AddHeader(const HeaderPlan& plan, std::optional<std::size_t> at) {
  const std::vector<std::uint8_t> bytes = EncodeHeader(plan);
  const std::size_t where = at.value_or(cursor_);
  Put(where, bytes);
  if (!at) cursor_ += bytes.size();
  return where;
}

std::size_t RegionBuilder::AddHeaders(std::vector<std::int32_t> tt, std::vector<std::int32_t> st,
                                      std::vector<std::int32_t> pt) {
  // PT01 is written first, then TT01 and ST01, whatever the parameter order; the PT01 position is
  // returned.
  const std::size_t first = AddHeader(Header("PT01", std::move(pt)));
  AddHeader(Header("TT01", std::move(tt)));
  AddHeader(Header("ST01", std::move(st)));
  return first;
}

// 0x60000 bytes of 0xFF come before the region, which regionOffset in BuildTypicalImage repeats.
ChunkPlan UserDbChunk(std::span<const std::uint8_t> region) {
  // The area starts 0x60000 after the chunk, the region 128 bytes into the area.
  std::vector<std::uint8_t> contents(0x60000, 0xFF);
  contents.insert(contents.end(), region.begin(), region.end());
  return Chunk(0x04FB0100u, std::move(contents)).WithName("userdb");
}

ChunkPlan DefaultDbChunk(std::vector<std::uint8_t> contents) {
  return Chunk(0x03FC0100u, std::move(contents)).WithName("defaultdb");
}

TypicalImage BuildTypicalImage(std::span<const std::uint8_t> region,
                               std::vector<std::uint8_t> defaultDb) {
  std::vector<std::uint8_t> code(0x200);
  for (std::size_t i = 0; i < code.size(); ++i)
    code[i] = static_cast<std::uint8_t>(i * 7);
  if (defaultDb.empty()) defaultDb.assign(0x100, 0);
  const BuiltImage built = FlashImageBuilder()
                               .Add(Chunk(0x01FE0100u, code).WithName("code"))
                               .Add(DefaultDbChunk(std::move(defaultDb)))
                               .Add(UserDbChunk(region))
                               .Build();
  TypicalImage image;
  image.bytes = built.bytes;
  // The offsets follow the order of the Add calls.
  image.codeOffset = built.offsets[0];
  image.defaultOffset = built.offsets[1];
  image.userOffset = built.offsets[2];
  image.regionOffset = image.userOffset + 0x60000 + kHeader;
  return image;
}

}  // namespace kestravin::testing
