// Builds flash images and user-database regions byte by byte for tests, independently of
// the code under test (only the crc is shared).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kestravin::testing {

enum class ChunkCrc { Correct, NoCrc, Wrong };

struct ChunkPlan {
  std::uint32_t id = 0;
  std::vector<std::uint8_t> contents;  // the bytes after the 128-byte header
  std::string name;
  std::string text2;
  std::string text3;
  std::optional<std::uint32_t> next;    // default: the chunk's size rounded up, 0 for the last
  std::optional<std::uint32_t> length;  // default: 112 + contents, the whole chunk after 16
  ChunkCrc crc = ChunkCrc::Correct;     // Correct: over the `length` bytes from offset 16

  ChunkPlan& WithNext(std::uint32_t v) {
    next = v;
    return *this;
  }
  ChunkPlan& WithLength(std::uint32_t v) {
    length = v;
    return *this;
  }
  ChunkPlan& WithCrc(ChunkCrc v) {
    crc = v;
    return *this;
  }
  ChunkPlan& WithName(std::string v) {
    name = std::move(v);
    return *this;
  }
};

ChunkPlan Chunk(std::uint32_t id, std::vector<std::uint8_t> contents = {});

struct BuiltImage {
  std::vector<std::uint8_t> bytes;
  std::vector<std::size_t> offsets;  // where each chunk starts
};

// Lays chunks one after another, each at the previous one's start plus its next (a chunk
// placed over an earlier one's bytes overwrites them). Gaps are padding bytes.
class FlashImageBuilder {
 public:
  explicit FlashImageBuilder(std::uint32_t alignment = 0x100, std::uint8_t padding = 0xFF)
      : alignment_(alignment), padding_(padding) {}

  FlashImageBuilder& Add(ChunkPlan chunk);
  BuiltImage Build() const;

 private:
  std::uint32_t NextOf(std::size_t index) const;

  std::uint32_t alignment_;
  std::uint8_t padding_;
  std::vector<ChunkPlan> chunks_;
};

struct HeaderPlan {
  std::string name;  // "TT01", "ST01", "PT01", or any 4 bytes
  std::vector<std::int32_t> offsets;
  std::uint8_t option = 0;
  std::vector<std::uint8_t> extra;
  std::optional<std::uint16_t> count;  // N as written; default offsets.size()
  std::uint32_t endMarker = 0x12345678u;
  std::string tag = "DB@T";
  std::optional<std::size_t> keepBytes;  // write only the first bytes of the header

  HeaderPlan& WithOption(std::uint8_t v) {
    option = v;
    return *this;
  }
  HeaderPlan& WithExtra(std::vector<std::uint8_t> v) {
    extra = std::move(v);
    return *this;
  }
  HeaderPlan& WithCount(std::uint16_t v) {
    count = v;
    return *this;
  }
  HeaderPlan& WithEndMarker(std::uint32_t v) {
    endMarker = v;
    return *this;
  }
  HeaderPlan& Truncated(std::size_t keep) {
    keepBytes = keep;
    return *this;
  }
};

HeaderPlan Header(std::string name, std::vector<std::int32_t> offsets = {});

// The bytes of one header as a receiver writes them.
std::vector<std::uint8_t> EncodeHeader(const HeaderPlan& plan);

// A user-database region: unused flash (0xFF) with records and table headers placed in it.
// Writes past the region's end are cut off there.
class RegionBuilder {
 public:
  explicit RegionBuilder(std::size_t size) : bytes_(size, 0xFF) {}

  // Places a record at the cursor and returns its offset; the cursor moves past it.
  std::int32_t AddRecord(std::span<const std::uint8_t> record);
  std::int32_t AddRecord(std::size_t size, std::uint8_t fill);
  // Writes a header at `at`, or at the cursor (which then moves past it); returns its offset.
  std::size_t AddHeader(const HeaderPlan& plan, std::optional<std::size_t> at = std::nullopt);
  // "PT01", "TT01", "ST01" at the cursor, the receiver's order.
  std::size_t AddHeaders(std::vector<std::int32_t> tt, std::vector<std::int32_t> st,
                         std::vector<std::int32_t> pt);
  void Put(std::size_t at, std::span<const std::uint8_t> bytes);

  std::size_t Cursor() const { return cursor_; }
  void SetCursor(std::size_t at) { cursor_ = at; }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t cursor_ = 0;
};

// A user-database chunk whose region (chunk start + 0x60000 + 128) holds `region`.
ChunkPlan UserDbChunk(std::span<const std::uint8_t> region);
// A default-database chunk holding `contents` after its header.
ChunkPlan DefaultDbChunk(std::vector<std::uint8_t> contents);

struct TypicalImage {
  std::vector<std::uint8_t> bytes;
  std::size_t codeOffset = 0;
  std::size_t defaultOffset = 0;
  std::size_t userOffset = 0;
  std::size_t regionOffset = 0;  // of the user database
};

// A code chunk, a default-database chunk and a user-database chunk around `region`.
TypicalImage BuildTypicalImage(std::span<const std::uint8_t> region,
                               std::vector<std::uint8_t> defaultDb = {});

}  // namespace kestravin::testing
