// Parses any bytes as a user-database region, writes the tables back where a save could put
// them, reads every record a table points to through the checked accessor, and looks for
// damage in the layout as an open does.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "image/database_damage.hpp"
#include "image/database_image.hpp"
#include "image/table_header.hpp"
#include "silent_prompter.hpp"

namespace {

using namespace kestravin;

void Require(bool ok) {
  if (!ok) std::abort();
}

constexpr NodeKind kWriteOrder[3] = {NodeKind::Service, NodeKind::Transponder, NodeKind::Satellite};

// Headers written at `offset` parse back with the used offsets of each table.
void CheckWrittenHeaders(const DatabaseImage& image, std::size_t offset, std::size_t total) {
  std::size_t at = offset;
  for (const NodeKind kind : kWriteOrder) {
    const auto table = ParseTableHeader(image.Area().bytes, at, TableName(kind));
    Require(table.has_value());
    std::size_t used = 0;
    for (std::int32_t o : image.Area().tables[KindIndex(kind)].offsets) {
      if (o == kFreeSlot) continue;
      Require(used < table->offsets.size() && table->offsets[used] == o);
      ++used;
    }
    Require(used == table->offsets.size());
    at += TableHeaderSize(table->extra.size(), table->offsets.size());
  }
  Require(at == offset + total);
}

void WriteAt(DatabaseImage& image, std::int64_t offset) {
  if (offset < 0) return;
  const auto at = static_cast<std::size_t>(offset);
  const std::size_t total = image.WriteHeaders(at);
  if (total != 0) CheckWrittenHeaders(image, at, total);
}

unsigned ReadRecords(const DatabaseImage& image) {
  unsigned sum = 0;
  for (const NodeKind kind : kTableKinds) {
    const int slots = image.Area().tables[KindIndex(kind)].Capacity();
    for (int slot = 0; slot < slots; ++slot) {
      for (std::size_t size : {1u, 4u, 64u}) {
        for (std::uint8_t b : image.RecordBytes(kind, slot, size))
          sum += b;
      }
    }
  }
  return sum;
}

// Just past the highest record start inside the region, taking 16 bytes a record.
std::int64_t AfterRecords(const DatabaseImage& image) {
  std::int64_t end = 0;
  for (const auto& table : image.Area().tables) {
    for (std::int32_t o : table.offsets) {
      if (o >= 0 && static_cast<std::size_t>(o) < image.Count())
        end = std::max<std::int64_t>(end, o + 16);
    }
  }
  return end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  kestravin::fuzz::SilentPrompter prompter;
  DatabaseImage image;
  const int result = image.parserdb(file, 0, size, prompter);
  Require(result == 0 ? prompter.shown == 0 : prompter.shown == 1);
  if (result == 0) {
    volatile unsigned sink = ReadRecords(image);
    (void)sink;
    volatile std::size_t damage = UserDatabaseDamage(image, RecordTemplate{}).size();
    (void)damage;
    WriteAt(image, image.FreeAddr());
    WriteAt(image, AfterRecords(image));
  }

  // The same bytes as a region that runs on past the end of the file.
  if (size > 0) {
    DatabaseImage longer;
    longer.parserdb(file, data[0] % 8, size + data[size - 1] % 32, prompter);
    volatile unsigned sink = ReadRecords(longer);
    (void)sink;
  }
  return 0;
}
