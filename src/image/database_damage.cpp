/*
 * Lists each used slot of the three tables with its offset and sorts them by offset. It then
 * checks two faults: records that share an offset, and records that overlap a parsed table header.
 * Each check gives at most one message, which counts the records and names the first.
 */
#include "image/database_damage.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace kestravin {
namespace {

// A record's place in the region, with the kind and slot it comes from for the message.
struct Placed {
  std::size_t offset = 0;
  std::size_t size = 0;
  NodeKind kind = NodeKind::Service;
  int slot = 0;
};

std::string Hex(std::size_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%zX", value);
  return text;
}

std::string Name(const Placed& record) {
  return std::string(KindWord(record.kind)) + " slot " + std::to_string(record.slot);
}

// "1 record lies" or "N records lie": the count with its verb.
std::string Records(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) +
         (count == 1 ? " record " + std::string(one) : " records " + std::string(many));
}

// The records whose offset lies inside the region, in the order of their offsets.
std::vector<Placed> PlacedRecords(const DatabaseImage& image, const RecordTemplate& tmpl) {
  std::vector<Placed> records;
  for (const NodeKind kind : kTableKinds) {
    const SlotTable& table = image.Area().tables[KindIndex(kind)];
    // A negative template size counts as 0 bytes.
    const auto size = static_cast<std::size_t>(std::max(tmpl.RecordSize(kind), 0));
    for (int slot = 0; slot < table.Capacity(); ++slot) {
      const std::int32_t offset = table.OffsetOf(slot);
      // Offsets outside the region are left out and cause no report here.
      if (offset < 0 || static_cast<std::size_t>(offset) >= image.Count()) continue;
      records.push_back({static_cast<std::size_t>(offset), size, kind, slot});
    }
  }
  // A stable sort keeps records at one offset in table order, then slot order, which decides which
  // pair is named first.
  std::ranges::stable_sort(records, {}, &Placed::offset);
  return records;
}

std::optional<std::string> SameOffset(const std::vector<Placed>& records) {
  std::size_t count = 0;
  std::string first;
  // Equal offsets are now adjacent, and each record equal to its predecessor counts once, so three
  // records at 0x100 give a count of 2.
  for (std::size_t i = 1; i < records.size(); ++i) {
    if (records[i].offset != records[i - 1].offset) continue;
    if (count++ == 0) {
      first = Name(records[i - 1]) + " and " + Name(records[i]) + " at " + Hex(records[i].offset);
    }
  }
  if (count == 0) return std::nullopt;
  return "The user database is damaged: " + Records(count, "lies", "lie") +
         " at the same offset as another (the first: " + first + ").";
}

std::optional<std::string> OverHeaders(const DatabaseImage& image,
                                       const std::vector<Placed>& records) {
  std::size_t count = 0;
  std::string first;
  for (const Placed& record : records) {
    for (const NodeKind kind : kTableKinds) {
      const DatabaseImage::Span header = image.TableHeaderSpan(kind);
      // An unparsed header has size 0 and is skipped. Otherwise the ranges overlap unless one
      // starts at or after the other's end, so a zero-size record counts only when it lies
      // strictly inside a header.
      if (header.size == 0 || record.offset >= header.offset + header.size ||
          header.offset >= record.offset + record.size) {
        continue;
      }
      if (count++ == 0) first = Name(record) + " at " + Hex(record.offset);
      // A record that overlaps two headers still counts once.
      break;
    }
  }
  if (count == 0) return std::nullopt;
  return "The user database is damaged: " + Records(count, "overlaps", "overlap") +
         " its table headers (the first: " + first + ").";
}

}  // namespace

std::vector<std::string> UserDatabaseDamage(const DatabaseImage& image,
                                            const RecordTemplate& tmpl) {
  const std::vector<Placed> records = PlacedRecords(image, tmpl);
  std::vector<std::string> damage;
  if (auto same = SameOffset(records)) damage.push_back(std::move(*same));
  if (auto over = OverHeaders(image, records)) damage.push_back(std::move(*over));
  return damage;
}

}  // namespace kestravin
