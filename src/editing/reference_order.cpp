/*
 * Reorders every service from a CSV reference list. CurrentServices reads the services in All
 * Services order with their folded names and ID keys, and two Candidates indexes hand them out by
 * key. Each CSV row takes the first unmatched service under its Service ID and transponder key, or
 * under its folded name when the row has no usable ID. Matched services take order numbers 0, 1, 2
 * … in row order, and the rest follow in their current sequence. Reorder writes these as one undo
 * step, only if some number changes, and rebuilds the navigator's lists. Every check finishes
 * before any write.
 */
#include "editing/reference_order.hpp"

#include <unordered_map>

#include "listing/service_list.hpp"
#include "support/csv.hpp"
#include "support/file_io.hpp"

namespace kestravin {
namespace {

constexpr const char* kNameColumn = "Service Name";
constexpr const char* kIdColumn = "Service ID";
constexpr const char* kTpColumn = "Transponder";

// Only blanks and tabs are trimmed, and an all-blank text gives an empty view. Example: "  ab\t"
// has first 2 and last 3, so the length is 2, giving "ab".
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The small letter of a two-byte capital, or the code point itself.
char32_t Folded(char32_t cp) {
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 0x20;     // Latin-1
  if (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) return cp + 0x20;  // Greek
  if (cp >= 0x410 && cp <= 0x42F) return cp + 0x20;                 // Cyrillic
  if (cp >= 0x400 && cp <= 0x40F) return cp + 0x50;                 // Cyrillic Ѐ..Џ
  return cp;
}

// Empty when either part is blank after trimming; Add ignores empty keys, so such a service can
// only match by name. The separator byte keeps "1"+"23" apart from "12"+"3".
std::string IdKey(std::string_view sid, std::string_view tp) {
  sid = Trimmed(sid);
  tp = Trimmed(tp);
  if (sid.empty() || tp.empty()) return {};
  return std::string(sid) + '\x1F' + std::string(tp);
}

// Header cells are compared after trimming, with case counting; the first equal column wins, and
// -1 when none does.
int ColumnOf(const std::vector<std::string>& header, std::string_view name) {
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (Trimmed(header[i]) == name) return static_cast<int>(i);
  }
  return -1;
}

std::string AtLine(const std::string& file, std::size_t line, const std::string& what) {
  return "\"" + file + "\", line " + std::to_string(line) + ": " + what;
}

struct Current {
  std::vector<int> slots;
  std::vector<std::string> names;
  std::vector<std::string> ids;
};

// The services in the order "All Services" shows them, whatever the type filter.
Current CurrentServices(ChannelDatabase& db) {
  const int filter = db.view.serviceTypeFilter;
  // The filter is changed only while the list is filled, and is restored right after, so the
  // user's view keeps its own filter.
  db.view.serviceTypeFilter = 2;
  ServiceList list(db);
  list.BuildColumns(NodeKind::Service);
  list.FillServiceList(db.Navigator().FindRoot(TreeItemKind::AllServicesRoot));
  db.view.serviceTypeFilter = filter;
  std::vector<std::string> header;
  for (const ListColumn& c : list.Columns())
    header.push_back(c.header);
  const int name = ColumnOf(header, kNameColumn);
  const int sid = ColumnOf(header, kIdColumn);
  const int tp = ColumnOf(header, kTpColumn);
  Current current;
  for (int row = 0; row < list.RowCount(); ++row) {
    const std::vector<std::string> cells = list.Cells(row);
    const auto cell = [&cells](int c) {
      // A missing column (-1) reads as an empty cell, which leaves the ID key empty.
      return c >= 0 && static_cast<std::size_t>(c) < cells.size()
                 ? cells[static_cast<std::size_t>(c)]
                 : std::string();
    };
    // Index s of `current` is the service's place in All Services order; `slots` maps it back to
    // its database slot.
    current.slots.push_back(list.SlotOf(row));
    current.names.push_back(FoldedName(cell(name)));
    current.ids.push_back(IdKey(cell(sid), cell(tp)));
  }
  return current;
}

// The services under each key in their current order, taken from the front as rows match.
class Candidates {
 public:
  void Add(const std::string& key, int service) {
    if (!key.empty()) buckets_[key].services.push_back(service);
  }
  // A bucket is read from `next` onward and never rewinds. `matched` is shared by both indexes, so
  // a service the other index already gave out is passed over. Example: a name shared by services
  // 4 and 9 gives 4 to the first row, 9 to the second, and -1 to a third.
  int Take(const std::string& key, std::vector<bool>& matched) {
    const auto found = buckets_.find(key);
    if (found == buckets_.end()) return -1;
    Bucket& bucket = found->second;
    while (bucket.next < bucket.services.size()) {
      const int service = bucket.services[bucket.next++];
      if (!matched[static_cast<std::size_t>(service)]) {
        matched[static_cast<std::size_t>(service)] = true;
        return service;
      }
    }
    return -1;
  }

 private:
  struct Bucket {
    std::vector<int> services;
    std::size_t next = 0;
  };
  std::unordered_map<std::string, Bucket> buckets_;
};

// The service lists the navigator keeps, from the order numbers as they are now.
void RebuildServiceLists(ChannelDatabase& db) {
  NavigatorTree& tree = db.Navigator();
  if (const ItemId all = tree.FindRoot(TreeItemKind::AllServicesRoot); all != kNoItem) {
    // All Services is rebuilt by order number. Each satellite's list is fetched once, and its
    // transponders' lists are cut from it.
    tree.SetServices(all, db.AllServicesByOrder());
  }
  const ItemId root = tree.FindRoot(TreeItemKind::SatelliteRoot);
  if (root == kNoItem) return;
  for (ItemId satellite : tree.Children(root)) {
    const NodeServiceList services = db.ServicesOfSatellite(tree.Data(satellite)->satelliteId);
    for (ItemId tp : tree.Children(satellite))
      tree.SetServices(tp, db.ServicesOfTransponder(tree.Data(tp)->tpId, services));
    tree.SetServices(satellite, services);
  }
}

// Order numbers 0, 1, 2 … in the sequence, as one step when any of them changes.
void Reorder(ChannelDatabase& db, const std::vector<int>& slots, const std::vector<int>& sequence) {
  // The first pass only compares, so an unchanged order opens no undo step and leaves `modified`
  // as it was.
  bool changed = false;
  for (std::size_t order = 0; order < sequence.size(); ++order) {
    // The sequence holds indices into `slots`, not slots.
    const int slot = slots[static_cast<std::size_t>(sequence[order])];
    changed |= db.OrderOf(NodeKind::Service, slot) != static_cast<std::int16_t>(order);
  }
  if (!changed) return;
  StepScope step(db, "Order from Reference List");
  for (std::size_t order = 0; order < sequence.size(); ++order) {
    const int slot = slots[static_cast<std::size_t>(sequence[order])];
    db.SetOrder(NodeKind::Service, slot, static_cast<std::int16_t>(order));
  }
  RebuildServiceLists(db);
  db.view.modified = true;
}

}  // namespace

// ASCII capitals are lowered byte by byte, and a two-byte UTF-8 sequence is decoded, folded and
// re-encoded. Example: bytes C3 89 decode to 0xC9, fold to 0xE9, and come out as C3 A9.
std::string FoldedName(std::string_view name) {
  name = Trimmed(name);
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x80) {
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
      continue;
    }
    // When the lead byte is the last byte, `next` is 0, which fails the continuation test.
    const auto next = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
    if ((c & 0xE0) != 0xC0 || (next & 0xC0) != 0x80) {
      out += static_cast<char>(c);  // longer sequences and stray bytes stand as they are
      continue;
    }
    const char32_t cp = Folded(static_cast<char32_t>(((c & 0x1F) << 6) | (next & 0x3F)));
    // Every value Folded returns here stays below 0x800, so two bytes always hold it.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
    ++i;
  }
  return out;
}

std::optional<ReferenceOrderResult> ApplyReferenceOrder(ChannelDatabase& db, std::string_view text,
                                                        const std::string& file,
                                                        std::string& error) {
  // A line of a million commas would cost a string each before the row could be refused.
  if (const std::size_t line = FirstLineLongerThan(text, kMaxInputLine); line != 0) {
    error = AtLine(file, line, "longer than 1 MiB, more than a line of a list may be");
    return std::nullopt;
  }
  CsvReader reader(text);
  std::vector<std::string> header;
  // The first record is the header. If reading it fails, the missing-column check is skipped and
  // the read error is reported after the loop.
  reader.Next(header);
  const int name = ColumnOf(header, kNameColumn);
  const int sid = ColumnOf(header, kIdColumn);
  const int tp = ColumnOf(header, kTpColumn);
  // Only Service Name is required; without a Service ID or Transponder column, every row matches
  // by name.
  if (!reader.Error() && name < 0) {
    error = AtLine(file, 1, "there is no \"Service Name\" column in the header row");
    return std::nullopt;
  }
  // Built only after the header passes, since it fills a whole list.
  const Current current = CurrentServices(db);
  Candidates by_id;
  Candidates by_name;
  for (std::size_t s = 0; s < current.slots.size(); ++s) {
    by_id.Add(current.ids[s], static_cast<int>(s));
    by_name.Add(current.names[s], static_cast<int>(s));
  }
  std::vector<bool> matched(current.slots.size(), false);
  std::vector<int> sequence;
  int rows = 0;
  // No bounds check is needed here: the field-count test guarantees that every header column
  // exists in the row.
  const auto cell = [](const std::vector<std::string>& fields, int column) -> const std::string& {
    return fields[static_cast<std::size_t>(column)];
  };
  // `rows` counts every data record, matched or not.
  for (std::vector<std::string> fields; reader.Next(fields); ++rows) {
    if (fields.size() != header.size()) {
      error = AtLine(file, reader.RecordLine(),
                     std::to_string(fields.size()) + " fields where the header row has " +
                         std::to_string(header.size()));
      return std::nullopt;
    }
    // A row with both an ID and a transponder is matched only by that key; it never falls back to
    // its name, even when no service has the key.
    const std::string id = sid >= 0 && tp >= 0 ? IdKey(cell(fields, sid), cell(fields, tp)) : "";
    const int service = id.empty() ? by_name.Take(FoldedName(cell(fields, name)), matched)
                                   : by_id.Take(id, matched);
    if (service >= 0) sequence.push_back(service);
  }
  if (reader.Error()) {
    error = AtLine(file, reader.Error()->line, reader.Error()->what);
    return std::nullopt;
  }
  // `unmatched` is taken before the rest are appended: the number of services minus the number of
  // matched rows.
  const ReferenceOrderResult result{static_cast<int>(sequence.size()), rows,
                                    static_cast<int>(current.slots.size() - sequence.size())};
  // The unmatched services follow in All Services order, so the sequence ends up holding every
  // index exactly once.
  for (std::size_t s = 0; s < current.slots.size(); ++s) {
    if (!matched[s]) sequence.push_back(static_cast<int>(s));
  }
  // Reached only after the whole text parsed; a read error late in the file still returns before
  // any write.
  Reorder(db, current.slots, sequence);
  return result;
}

std::optional<ReferenceOrderResult> ApplyReferenceOrderFile(ChannelDatabase& db,
                                                            const std::string& path,
                                                            std::string& error) {
  std::vector<std::uint8_t> bytes;
  // A failed read reports the path and the reason, and the bytes are then passed on as text
  // without decoding.
  if (const IoResult read = ReadWholeFile(path, bytes); !read) {
    error = "\"" + path + "\": " + read.reason;
    return std::nullopt;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return ApplyReferenceOrder(db, text, path, error);
}

std::string ReferenceOrderSummary(const ReferenceOrderResult& result) {
  // Example: 37 of 40 rows matched among 50 services gives "matched 37 of 40; 13 services not in
  // the list".
  return "matched " + std::to_string(result.matched) + " of " + std::to_string(result.rows) + "; " +
         std::to_string(result.unmatched) + " services not in the list";
}

}  // namespace kestravin
