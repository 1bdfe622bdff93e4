// The user database of a receiver: the bytes of its flash region (the RecordArea) and the
// three tables "TT01", "ST01", "PT01" that say where each record lies.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "support/prompter.hpp"
#include "template/record_area.hpp"

namespace kestravin {

class DatabaseImage {
 public:
  // Reads `regionSize` bytes at `regionOffset` of a whole file in memory and parses the three
  // table headers. Region bytes past the end of the file read as 0xFF, as unused flash does.
  // 0 on success; -1 after showing why (a region too large for memory fails without a word).
  int parserdb(std::span<const std::uint8_t> file, std::uint64_t regionOffset,
               std::uint64_t regionSize, Prompter& prompter);

  // A fresh region of `size` bytes of unused flash (0xFF) with three empty tables. False,
  // with no buffer left, when that much memory cannot be had.
  bool create_empty_header(std::size_t size);

  // Writes "PT01", "TT01" and "ST01" one after another at `offset`, each listing the offsets
  // of its used slots in slot order. Their total size, or 0 with nothing written when they do
  // not fit in the buffer.
  std::size_t WriteHeaders(std::size_t offset);
  // The bytes WriteHeaders would write.
  std::size_t HeadersSize() const;

  // Drops the tables and forgets the data start and free address; the bytes stay.
  void Reset();
  // Also frees the bytes.
  void Destroy();

  RecordArea& Area() { return area_; }
  const RecordArea& Area() const { return area_; }
  std::size_t Count() const { return area_.bytes.size(); }
  bool HasBuffer() const { return !area_.bytes.empty(); }
  std::int64_t DataStart() const { return dataStart_; }
  // Just past the last word that is not 0xFFFFFFFF; -1 until computed by a parse.
  std::int64_t FreeAddr() const { return freeAddr_; }

  // The option byte and extra bytes of the table of a kind 0..2 (kind 3: the service table).
  std::uint8_t TableOption(NodeKind kind) const;
  std::span<const std::uint8_t> TableExtra(NodeKind kind) const;

  // The `size` bytes of a slot's record, or an empty span for a free slot or a record that
  // does not lie wholly inside the buffer.
  std::span<const std::uint8_t> RecordBytes(NodeKind kind, int slot, std::size_t size) const;

  // Where the parse found the table header of a kind 0..2: its offset and size in the
  // region; size 0 before a parse.
  struct Span {
    std::size_t offset = 0;
    std::size_t size = 0;
  };
  Span TableHeaderSpan(NodeKind kind) const;

 private:
  struct TableExtras {
    std::uint8_t option = 0;
    std::vector<std::uint8_t> extra;
  };

  bool ReadRegion(std::span<const std::uint8_t> file, std::uint64_t offset, std::uint64_t size);
  void ComputeFreeAddr();
  bool ParseTable(NodeKind kind, Prompter& prompter);
  const TableExtras* Extras(NodeKind kind) const;

  RecordArea area_;
  std::array<TableExtras, 3> extras_;
  std::array<Span, 3> headerSpans_{};
  std::int64_t dataStart_ = 0;
  std::int64_t freeAddr_ = -1;
};

}  // namespace kestravin
