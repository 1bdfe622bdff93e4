#include "editing/multi_row_commands.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "database/undo_history.hpp"
#include "editing/service_commands.hpp"

namespace kestravin {
namespace {

// The node's valid list and, for every shown row, its position in it.
struct ShownList {
  ItemId node = kNoItem;
  NodeServiceList services;
  std::vector<int> positions;
};

std::optional<ShownList> Shown(const ChannelDatabase& db, const ServiceList& list) {
  ShownList out;
  out.node = list.CurrentNode();
  const TreeItemData* data = db.Navigator().Data(out.node);
  if (data == nullptr) return std::nullopt;
  out.services.assign(data->services.begin(),
                      data->services.begin() + ValidServiceCount(data->services));
  for (const ServiceRow& row : list.Rows()) {
    if (row.ref.node != out.node || row.ref.position < 0 ||
        static_cast<std::size_t>(row.ref.position) >= out.services.size()) {
      return std::nullopt;
    }
    out.positions.push_back(row.ref.position);
  }
  return out;
}

// Sorted, without repeats, and inside the list; empty when a row is not shown.
std::vector<int> CleanRows(std::vector<int> rows, int row_count) {
  std::ranges::sort(rows);
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  if (!rows.empty() && (rows.front() < 0 || rows.back() >= row_count)) return {};
  return rows;
}

// Puts `arranged` in place of the node's list, each position keeping its order number. False
// when nothing changed or two changed positions share a number ("Order Error!").
bool Place(ChannelDatabase& db, const ShownList& shown, const NodeServiceList& arranged) {
  std::vector<int> positions;  // the positions that change, and their order numbers
  std::vector<std::int16_t> orders;
  positions.reserve(arranged.size());
  orders.reserve(arranged.size());
  std::vector<bool> taken(std::size_t{1} << 16);
  bool repeated = false;
  for (std::size_t p = 0; p < arranged.size(); ++p) {
    if (arranged[p] == shown.services[p]) continue;
    const std::int16_t order = db.OrderOf(NodeKind::Service, shown.services[p]).value_or(-1);
    const auto bit = static_cast<std::uint16_t>(order);
    repeated = repeated || taken[bit];
    taken[bit] = true;
    positions.push_back(static_cast<int>(p));
    orders.push_back(order);
  }
  if (positions.empty()) return false;
  if (repeated) {
    db.Messages().ShowMessage("Order Error!");
    return false;
  }
  for (std::size_t k = 0; k < positions.size(); ++k)
    db.SetOrder(NodeKind::Service, arranged[static_cast<std::size_t>(positions[k])], orders[k]);
  NodeServiceList list = db.Navigator().Data(shown.node)->services;
  std::ranges::copy(arranged, list.begin());
  db.Navigator().SetServices(shown.node, std::move(list));
  db.view.modified = true;
  return true;
}

// The rows the given services show on after the list was rebuilt.
std::vector<int> RowsOf(const ServiceList& list, const std::vector<int>& slots) {
  if (slots.empty()) return {};
  std::vector<int> row_of_slot;
  for (int row = 0; row < list.RowCount(); ++row) {
    const int slot = list.SlotOf(row);
    if (slot < 0) continue;
    if (static_cast<std::size_t>(slot) >= row_of_slot.size()) row_of_slot.resize(slot + 1, -1);
    row_of_slot[static_cast<std::size_t>(slot)] = row;
  }
  std::vector<int> rows;
  for (int slot : slots) {
    if (slot >= 0 && static_cast<std::size_t>(slot) < row_of_slot.size() &&
        row_of_slot[static_cast<std::size_t>(slot)] >= 0) {
      rows.push_back(row_of_slot[static_cast<std::size_t>(slot)]);
    }
  }
  std::ranges::sort(rows);
  return rows;
}

std::vector<int> SlotsOf(const ShownList& shown, const std::vector<int>& rows) {
  std::vector<int> slots;
  for (int row : rows)
    slots.push_back(
        shown.services[static_cast<std::size_t>(shown.positions[static_cast<std::size_t>(row)])]);
  return slots;
}

// Applies an arrangement of the shown rows' services (one per shown row) and rebuilds the list.
std::vector<int> PlaceShown(ChannelDatabase& db, ServiceList& list, const ShownList& shown,
                            const std::vector<int>& shown_slots, const std::vector<int>& rows) {
  NodeServiceList arranged = shown.services;
  for (std::size_t r = 0; r < shown_slots.size(); ++r)
    arranged[static_cast<std::size_t>(shown.positions[r])] = shown_slots[r];
  if (!Place(db, shown, arranged)) return rows;
  const std::vector<int> slots = SlotsOf(shown, rows);
  list.Refill();
  return RowsOf(list, slots);
}

std::vector<int> ShownSlots(const ShownList& shown) {
  std::vector<int> slots;
  for (int position : shown.positions)
    slots.push_back(shown.services[static_cast<std::size_t>(position)]);
  return slots;
}

// One of the single-row commands, its selected row as a list.
template <typename Command>
std::vector<int> Single(Command command, ChannelDatabase& db, ServiceList& list, int row) {
  const int moved = command(db, list, row);
  return {moved >= 0 ? moved : row};
}

// What a sort compares of one shown row: integers (and unreadable values, as 0) as numbers
// before text, text in lower case. Most comparisons end at `key`: the number, or the eight
// bytes of the text that follow the part all texts share. Only equal keys compare the texts,
// which lie side by side in one buffer, so that 8 000 keys cost no allocation each.
struct SortEntry {
  static constexpr std::uint32_t kNumber = UINT32_MAX;
  std::uint64_t key = 0;
  std::uint32_t text = kNumber;  // where the text starts in the buffer
  std::int32_t row = 0;
  bool IsText() const { return text != kNumber; }
};

class SortKeys {
 public:
  explicit SortKeys(std::size_t rows) {
    for (int c = 0; c < 256; ++c)
      lower_[static_cast<std::size_t>(c)] = static_cast<char>(std::tolower(c));
    entries_.reserve(rows);
    lengths_.reserve(rows);
    texts_.reserve(rows * 16);
  }

  void Add(const std::optional<std::string>& value, int row) {
    SortEntry entry;
    entry.row = row;
    std::int64_t number = 0;
    lengths_.push_back(value ? static_cast<std::uint32_t>(value->size()) : 0);
    if (value && !IsInteger(*value, number)) {
      entry.text = static_cast<std::uint32_t>(texts_.size());
      texts_.append(*value);
      for (auto c = texts_.begin() + entry.text; c != texts_.end(); ++c)
        *c = lower_[static_cast<unsigned char>(*c)];
      NoteShared(entry);
    } else {
      entry.key = static_cast<std::uint64_t>(number) ^ (std::uint64_t{1} << 63);
    }
    entries_.push_back(entry);
  }

  // Equal values keep their sequence in either direction: the row decides between them.
  void Sort(SortDirection direction) {
    for (SortEntry& entry : entries_) {
      if (entry.IsText()) entry.key = Window(TextOf(entry).substr(shared_));
    }
    const bool descending = direction == SortDirection::Descending;
    std::ranges::sort(entries_, [this, descending](const SortEntry& a, const SortEntry& b) {
      const int order = Compare(a, b);
      if (order != 0) return descending ? order > 0 : order < 0;
      return a.row < b.row;
    });
  }
  const std::vector<SortEntry>& Entries() const { return entries_; }

 private:
  static bool IsInteger(const std::string& v, std::int64_t& number) {
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), number);
    return !v.empty() && error == std::errc() && end == v.data() + v.size();
  }
  // The first eight bytes, the first one highest, so that the numbers compare as the bytes do;
  // a shorter text is padded with zeros and so comes first.
  static std::uint64_t Window(std::string_view text) {
    std::uint64_t key = 0;
    for (std::size_t k = 0; k < 8; ++k) {
      const auto byte = k < text.size() ? static_cast<unsigned char>(text[k]) : 0u;
      key = key << 8 | byte;
    }
    return key;
  }
  void NoteShared(const SortEntry& entry) {
    const std::string_view text = TextOf(entry);
    if (first_ == SortEntry::kNumber) {
      first_ = entry.text;
      shared_ = text.size();
      return;
    }
    const std::string_view first(texts_.data() + first_, shared_);
    shared_ = static_cast<std::size_t>(std::ranges::mismatch(first, text).in1 - first.begin());
  }
  int Compare(const SortEntry& a, const SortEntry& b) const {
    if (a.IsText() != b.IsText()) return a.IsText() ? 1 : -1;
    if (a.key != b.key) return a.key < b.key ? -1 : 1;
    return a.IsText() ? TextOf(a).compare(TextOf(b)) : 0;
  }
  std::string_view TextOf(const SortEntry& e) const {
    return {texts_.data() + e.text, lengths_[static_cast<std::size_t>(e.row)]};
  }

  std::array<char, 256> lower_{};
  std::vector<SortEntry> entries_;
  std::vector<std::uint32_t> lengths_;  // by row
  std::string texts_;
  std::uint32_t first_ = SortEntry::kNumber;  // the first text, for the part all texts share
  std::size_t shared_ = 0;
};

}  // namespace

std::vector<int> MoveRowsUp(ChannelDatabase& db, ServiceList& list, std::vector<int> rows) {
  rows = CleanRows(std::move(rows), list.RowCount());
  if (rows.size() == 1) return Single(MoveServiceUp, db, list, rows[0]);
  if (rows.empty() || rows.front() == 0) return rows;
  const auto shown = Shown(db, list);
  if (!shown) return rows;
  StepScope step(db, "Move Channels Up");
  std::vector<int> slots = ShownSlots(*shown);
  for (int row : rows)
    std::swap(slots[static_cast<std::size_t>(row)], slots[static_cast<std::size_t>(row - 1)]);
  return PlaceShown(db, list, *shown, slots, rows);
}

std::vector<int> MoveRowsDown(ChannelDatabase& db, ServiceList& list, std::vector<int> rows) {
  rows = CleanRows(std::move(rows), list.RowCount());
  if (rows.size() == 1) return Single(MoveServiceDown, db, list, rows[0]);
  if (rows.empty() || rows.back() == list.RowCount() - 1) return rows;
  const auto shown = Shown(db, list);
  if (!shown) return rows;
  StepScope step(db, "Move Channels Down");
  std::vector<int> slots = ShownSlots(*shown);
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    std::swap(slots[static_cast<std::size_t>(*it)], slots[static_cast<std::size_t>(*it + 1)]);
  }
  return PlaceShown(db, list, *shown, slots, rows);
}

// The block move as its sequence of single moves comes out: the rows that go up, taken top
// down, each land just above the shown service at the block's first upward row, so together
// they sit as a block before it; those that go down, taken bottom up, likewise sit as a block
// just after the shown service above the block's first downward row. Hidden services keep
// their place relative to the services around them that do not move.
std::optional<std::vector<int>> MoveRowsTo(ChannelDatabase& db, ServiceList& list,
                                           std::vector<int> rows, int entered) {
  rows = CleanRows(std::move(rows), list.RowCount());
  if (rows.empty()) return std::nullopt;
  if (rows.size() == 1) {
    const int moved = MoveServiceTo(db, list, rows[0], entered);
    if (moved < 0) return std::nullopt;
    return std::vector<int>{moved};
  }
  const int selected = static_cast<int>(rows.size());
  if (entered < 1 || entered > list.RowCount() - selected + 1) {
    db.Messages().ShowMessage("Invalid index");
    return std::nullopt;
  }
  const auto shown = Shown(db, list);
  if (!shown) return std::nullopt;
  const int top = entered - 1;
  std::vector<char> moving(shown->services.size(), 0);
  std::vector<int> up;
  std::vector<int> down;
  int first_up = -1;
  int last_down = -1;
  for (int k = 0; k < selected; ++k) {
    const int row = rows[static_cast<std::size_t>(k)];
    const int position = shown->positions[static_cast<std::size_t>(row)];
    const int slot = shown->services[static_cast<std::size_t>(position)];
    if (row > top + k) {
      if (first_up < 0) first_up = k;
      up.push_back(slot);
    } else if (row < top + k) {
      down.push_back(slot);
      last_down = k;
    } else {
      continue;
    }
    moving[static_cast<std::size_t>(position)] = 1;
  }
  if (up.empty() && down.empty()) return rows;
  StepScope step(db, "Move Channels");
  const auto position_of_row = [&](int row) {
    return shown->positions[static_cast<std::size_t>(row)];
  };
  const int before = up.empty() ? -1 : position_of_row(top + first_up);
  const int after = down.empty() ? -1 : position_of_row(top + last_down);
  NodeServiceList arranged;
  arranged.reserve(shown->services.size());
  for (std::size_t p = 0; p < shown->services.size(); ++p) {
    if (moving[p] != 0) continue;
    const int position = static_cast<int>(p);
    if (position == before) arranged.insert(arranged.end(), up.begin(), up.end());
    arranged.push_back(shown->services[p]);
    if (position == after) arranged.insert(arranged.end(), down.begin(), down.end());
  }
  if (!Place(db, *shown, arranged)) return std::nullopt;
  const std::vector<int> slots = SlotsOf(*shown, rows);
  list.Refill();
  return RowsOf(list, slots);
}

int DropTarget(std::vector<int> rows, int before) {
  std::ranges::sort(rows);
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  if (rows.empty()) return 0;
  const auto above = std::ranges::lower_bound(rows, before) - rows.begin();
  const int to = before - static_cast<int>(above) + 1;
  const bool together = rows.back() - rows.front() + 1 == static_cast<int>(rows.size());
  return together && rows.front() == to - 1 ? 0 : to;
}

bool SortRows(ChannelDatabase& db, ServiceList& list, std::string_view header,
              SortDirection direction) {
  const auto column = std::ranges::find_if(
      list.Columns(), [&](const ListColumn& c) { return c.column >= 0 && c.header == header; });
  if (column == list.Columns().end()) return false;
  const auto shown = Shown(db, list);
  if (!shown) return true;
  StepScope step(db, "Sort Channels");
  const FieldAccess fields = db.Fields();
  const std::vector<int> before = ShownSlots(*shown);
  SortKeys keys(before.size());
  for (std::size_t k = 0; k < before.size(); ++k)
    keys.Add(fields.ReadColumn(NodeKind::Service, before[k], column->column), static_cast<int>(k));
  keys.Sort(direction);
  std::vector<int> slots;
  slots.reserve(before.size());
  for (const SortEntry& entry : keys.Entries())
    slots.push_back(before[static_cast<std::size_t>(entry.row)]);
  PlaceShown(db, list, *shown, slots, {});
  return true;
}

int RemoveDuplicateServices(ChannelDatabase& db, ServiceList& list) {
  const int sat_field = db.CachedIndex(CachedField::ServiceSatelliteId);
  const int tp_field = db.CachedIndex(CachedField::ServiceTpId);
  const int sid_field =
      FindField(db.Template(), NodeKind::Service, FieldList::Columns, "Service ID");
  // Only a service whose Service ID occurs more than once can repeat another, so the
  // satellite, transponder and order number are read for those alone.
  // Service ID and slot in one number, so that sorting compares each pair once.
  const auto pack = [](std::int32_t sid, int slot) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(sid) ^ 0x80000000u) << 32) |
           static_cast<std::uint32_t>(slot);
  };
  const auto sid_of = [](std::uint64_t id) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(id >> 32) ^ 0x80000000u);
  };
  std::vector<std::uint64_t> ids;
  const SlotTable& table = db.Area().tables[KindIndex(NodeKind::Service)];
  ids.reserve(static_cast<std::size_t>(std::max<int>(table.usedCount, 0)));
  for (int slot = 0; slot < table.Capacity(); ++slot) {
    if (table.offsets[static_cast<std::size_t>(slot)] == kFreeSlot) continue;
    if (const auto sid = db.ReadNumber(NodeKind::Service, slot, sid_field)) {
      ids.push_back(pack(*sid, slot));
    }
  }
  std::ranges::sort(ids);
  // satellite, transponder, Service ID, order number, slot
  std::vector<std::tuple<int, int, int, int, int>> services;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    const std::int32_t sid = sid_of(ids[k]);
    const bool shared =
        (k > 0 && sid_of(ids[k - 1]) == sid) || (k + 1 < ids.size() && sid_of(ids[k + 1]) == sid);
    if (!shared) continue;
    const auto slot = static_cast<int>(static_cast<std::uint32_t>(ids[k]));
    const auto sat = db.ReadNumber(NodeKind::Service, slot, sat_field);
    const auto tp = db.ReadNumber(NodeKind::Service, slot, tp_field);
    if (!sat || !tp) continue;
    services.emplace_back(*sat, *tp, sid, db.OrderOf(NodeKind::Service, slot).value_or(-1), slot);
  }
  std::ranges::sort(services);
  std::vector<int> repeats;
  const auto service_of = [](const auto& entry) {
    return std::tuple(std::get<0>(entry), std::get<1>(entry), std::get<2>(entry));
  };
  for (std::size_t k = 1; k < services.size(); ++k) {
    if (service_of(services[k]) == service_of(services[k - 1])) {
      repeats.push_back(std::get<4>(services[k]));
    }
  }
  if (repeats.empty()) return 0;
  StepScope step(db, "Remove Duplicates");
  DeleteServiceSlots(db, list, repeats);
  return static_cast<int>(repeats.size());
}

}  // namespace kestravin
