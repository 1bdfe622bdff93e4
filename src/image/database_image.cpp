/*
 * Loads the user-database region of a flash image into the RecordArea and reads its three table
 * headers, or creates an empty region and writes headers back. parserdb runs a fixed order: Reset,
 * then ReadRegion copies what the file holds, then ComputeFreeAddr finds the first and last used
 * words, then ParseTable searches each header within those bounds. WordAt counts bytes outside the
 * buffer as unused flash. The accessors check each offset against the buffer, because offsets are
 * kept as read from the file.
 */
#include "image/database_image.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "image/buffer_alloc.hpp"
#include "image/table_header.hpp"
#include "support/byte_order.hpp"

namespace kestravin {
namespace {

constexpr std::uint32_t kUnusedWord = 0xFFFFFFFFu;
constexpr std::uint8_t kUnusedByte = 0xFF;

struct TableMessages {
  std::string_view missing;
  std::string_view bad;
};

// Indexed by node kind: transponders, satellites, services.
constexpr std::array<TableMessages, 3> kMessages = {{
    {"can't seek TP header", "parse TP header error!"},
    {"can't seek SAT header", "parse SAT header error!"},
    {"can't seek PROG header", "parse PROG header error!"},
}};

// The order in which the receiver lays the headers down after the records.
constexpr std::array<NodeKind, 3> kWriteOrder = {NodeKind::Service, NodeKind::Transponder,
                                                 NodeKind::Satellite};

// A word that does not lie wholly inside the region counts as unused flash.
std::uint32_t WordAt(std::span<const std::uint8_t> bytes, std::int64_t at) {
  if (at < 0 || static_cast<std::uint64_t>(at) + 4 > bytes.size()) return kUnusedWord;
  return LoadLe32(bytes.data() + at);
}

// Keeps the used offsets in slot order and drops free ones, so written headers list only used
// records.
std::vector<std::int32_t> UsedOffsets(const SlotTable& table) {
  std::vector<std::int32_t> used;
  for (std::int32_t offset : table.offsets) {
    if (offset != kFreeSlot) used.push_back(offset);
  }
  return used;
}

}  // namespace

int DatabaseImage::parserdb(std::span<const std::uint8_t> file, std::uint64_t regionOffset,
                            std::uint64_t regionSize, Prompter& prompter) {
  Reset();
  // ReadRegion fails only on allocation. A region beyond the file gives an empty buffer, which the
  // free-address check then rejects.
  if (!ReadRegion(file, regionOffset, regionSize)) return -1;
  ComputeFreeAddr();
  if (freeAddr_ == 0) {
    prompter.ShowMessage("can't get free_addr");
    return -1;
  }
  // The first failure returns -1 and leaves the tables parsed before it in place until the next
  // Reset.
  for (const NodeKind kind : kTableKinds) {
    if (!ParseTable(kind, prompter)) return -1;
  }
  return 0;
}

bool DatabaseImage::ParseTable(NodeKind kind, Prompter& prompter) {
  const std::string_view name = TableName(kind);
  // The search bounds come from ComputeFreeAddr, so it must run before any ParseTable.
  const auto at = FindTableHeader(area_.bytes, freeAddr_ - 12, dataStart_, name);
  if (!at) {
    prompter.ShowMessage(kMessages[KindIndex(kind)].missing);
    return false;
  }
  auto table = ParseTableHeader(area_.bytes, *at, name);
  if (!table) {
    prompter.ShowMessage(kMessages[KindIndex(kind)].bad);
    return false;
  }
  // Offsets are kept as read, even those outside the region; every access checks them.
  headerSpans_[KindIndex(kind)] = {*at,
                                   TableHeaderSize(table->extra.size(), table->offsets.size())};
  SlotTable& slots = area_.tables[KindIndex(kind)];
  slots.usedCount = static_cast<std::int16_t>(table->offsets.size());
  slots.offsets = std::move(table->offsets);
  extras_[KindIndex(kind)] = {table->option, std::move(table->extra)};
  return true;
}

bool DatabaseImage::ReadRegion(std::span<const std::uint8_t> file, std::uint64_t offset,
                               std::uint64_t size) {
  area_.used = 0;
  // A region that claims more than the file holds is cut to the file: its length comes from
  // a chunk header and may say anything.
  const std::uint64_t present =
      offset >= file.size() ? 0 : std::min<std::uint64_t>(size, file.size() - offset);
  if (!TryAssign(area_.bytes, static_cast<std::size_t>(present), kUnusedByte)) return false;
  const auto from =
      file.subspan(static_cast<std::size_t>(std::min<std::uint64_t>(offset, file.size())),
                   static_cast<std::size_t>(present));
  std::copy(from.begin(), from.end(), area_.bytes.begin());
  return true;
}

void DatabaseImage::ComputeFreeAddr() {
  const std::span<const std::uint8_t> bytes = area_.bytes;
  const auto count = static_cast<std::int64_t>(bytes.size());
  // Fewer than 4 bytes hold no word, and freeAddr_ 0 makes parserdb report the failure.
  if (count < 4) {
    freeAddr_ = 0;
    return;
  }
  // Starts at dataStart_, which Reset leaves at 0, and steps over unused words to the first used
  // one.
  std::int64_t i = dataStart_;
  std::int64_t e = count - 4 + i;
  while (i < e && WordAt(bytes, i) == kUnusedWord)
    i += 4;
  dataStart_ = i;
  // Scans backward for the last used word. Example: in 16 bytes that are unused except the word at
  // 8, dataStart_ becomes 8, the loop ends at e = 8, and the test below gives freeAddr_ 12.
  for (; e > i; e -= 4) {
    if (WordAt(bytes, e) != kUnusedWord) {
      freeAddr_ = e + 4;
      return;
    }
  }
  // A size that is no multiple of 4 can step e below the region's start; nothing is free then.
  freeAddr_ = WordAt(bytes, e) != kUnusedWord ? e + 4 : std::max<std::int64_t>(e, 0);
}

bool DatabaseImage::create_empty_header(std::size_t size) {
  // Reset leaves freeAddr_ at -1, so a created region reports no free address.
  Reset();
  area_.used = 0;
  // A new region is unused flash until records are written into it.
  return TryAssign(area_.bytes, size, kUnusedByte);
}

std::size_t DatabaseImage::WriteHeaders(std::size_t offset) {
  std::array<std::vector<std::int32_t>, 3> used;
  std::size_t total = 0;
  // All sizes and the record limit are checked before anything is written, so a refusal leaves the
  // buffer untouched.
  for (const NodeKind kind : kWriteOrder) {
    used[KindIndex(kind)] = UsedOffsets(area_.tables[KindIndex(kind)]);
    if (used[KindIndex(kind)].size() > kMaxTableRecords) return 0;
    total += TableHeaderSize(extras_[KindIndex(kind)].extra.size(), used[KindIndex(kind)].size());
  }
  // Written as a subtraction so offset + total cannot overflow.
  if (offset > Count() || Count() - offset < total) return 0;
  std::span<std::uint8_t> out = std::span(area_.bytes).subspan(offset, total);
  for (const NodeKind kind : kWriteOrder) {
    const std::size_t size =
        TableHeaderSize(extras_[KindIndex(kind)].extra.size(), used[KindIndex(kind)].size());
    WriteTableHeader(out.first(size), TableName(kind), extras_[KindIndex(kind)].option,
                     extras_[KindIndex(kind)].extra, used[KindIndex(kind)]);
    // The headers lie back to back in kWriteOrder.
    out = out.subspan(size);
  }
  return total;
}

// Skips the kMaxTableRecords limit, so it can report a size that WriteHeaders then refuses with 0.
std::size_t DatabaseImage::HeadersSize() const {
  std::size_t total = 0;
  for (const NodeKind kind : kWriteOrder) {
    total += TableHeaderSize(extras_[KindIndex(kind)].extra.size(),
                             UsedOffsets(area_.tables[KindIndex(kind)]).size());
  }
  return total;
}

void DatabaseImage::Reset() {
  area_.tables = {};
  extras_ = {};
  headerSpans_ = {};
  dataStart_ = 0;
  // -1 marks the free address as not computed.
  freeAddr_ = -1;
}

void DatabaseImage::Destroy() {
  Reset();
  area_.bytes.clear();
  // Asks to release the capacity too, which clear alone keeps.
  area_.bytes.shrink_to_fit();
  area_.used = 0;
}

const DatabaseImage::TableExtras* DatabaseImage::Extras(NodeKind kind) const {
  // Kind 3 shares the service table's extras. Any larger index gives nullptr, so option 0 and no
  // extra bytes.
  if (kind == NodeKind::DefaultService) kind = NodeKind::Service;
  return KindIndex(kind) < extras_.size() ? &extras_[KindIndex(kind)] : nullptr;
}

std::uint8_t DatabaseImage::TableOption(NodeKind kind) const {
  const TableExtras* e = Extras(kind);
  return e != nullptr ? e->option : 0;
}

std::span<const std::uint8_t> DatabaseImage::TableExtra(NodeKind kind) const {
  const TableExtras* e = Extras(kind);
  return e != nullptr ? std::span<const std::uint8_t>(e->extra) : std::span<const std::uint8_t>();
}

std::span<const std::uint8_t> DatabaseImage::RecordBytes(NodeKind kind, int slot,
                                                         std::size_t size) const {
  const SlotTable* table = area_.Table(kind);
  if (table == nullptr) return {};
  const std::int32_t offset = table->OffsetOf(slot);
  // Example: in a 0x1000-byte buffer, offset 0xFF0 with size 0x20 leaves only 0x10 bytes, so the
  // span is empty; the subtraction avoids overflowing offset + size.
  if (offset < 0 || static_cast<std::size_t>(offset) > Count() ||
      Count() - static_cast<std::size_t>(offset) < size) {
    return {};
  }
  return std::span<const std::uint8_t>(area_.bytes).subspan(static_cast<std::size_t>(offset), size);
}

DatabaseImage::Span DatabaseImage::TableHeaderSpan(NodeKind kind) const {
  // Kinds past 2 get a zero span.
  return KindIndex(kind) < headerSpans_.size() ? headerSpans_[KindIndex(kind)] : Span{};
}

}  // namespace kestravin
