/*
 * Keeps a channel database in one byte area addressed through per-kind slot tables of offsets,
 * with id-usage maps for satellites and transponders and a navigator tree over them. AllocNode
 * appends records at area.used. FreeNode only marks a slot; Compact copies the live records into a
 * fresh area, either keeping slots for editing or placing services by order number for an image.
 * In memory each service carries a little-endian 16-bit order word after its record, which the
 * list builders sort by. Field access goes through FieldAccess on the template, and the setters
 * raise view.modified only on a real change.
 */
#include "database/channel_database.hpp"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "database/favourite_groups.hpp"
#include "support/byte_order.hpp"
#include "template/field_codec.hpp"
#include "template/parse_number.hpp"

namespace kestravin {
namespace {

constexpr int kMaxSlots = 32767;  // slot counts are signed 16-bit
// A full slot table grows by this many slots, capped at kMaxSlots: 64 full slots become 128.
constexpr int kTableGrowth = 64;
// Ids run from 0 to kIdCount-1, and each id map holds one counter per id.
constexpr int kIdCount = 65536;
// Bytes of the compacted area outside any copied record keep this value.
constexpr std::uint8_t kUnusedByte = 0xFF;

struct CachedName {
  NodeKind kind;
  const char* name;
};

// Indexed by CachedField.
constexpr std::array<CachedName, 6> kCachedNames = {{{NodeKind::Satellite, "satname"},
                                                     {NodeKind::Satellite, "sat_id"},
                                                     {NodeKind::Transponder, "sat_id"},
                                                     {NodeKind::Transponder, "Transponder"},
                                                     {NodeKind::Service, "sat_id"},
                                                     {NodeKind::Service, "Transponder"}}};

// DefaultService records have no slot table of their own, so allocating and freeing refuse that
// kind.
bool IsTableKind(NodeKind kind) {
  return kind != NodeKind::DefaultService;
}

}  // namespace

FieldAccess ChannelDatabase::Fields() const {
  // Field access reads through the same area it may write; const callers only read.
  return FieldAccess(template_, const_cast<RecordArea&>(image_.Area()), prompter_);
}

void ChannelDatabase::ResetDatabase() {
  // With withoutOrder set, AddServiceNode reads no order word from its input and numbers each new
  // service by its slot.
  view.modified = false;
  view.withoutOrder = true;
  // A -1 in the field cache makes CachedIndex look the field up again on its next call.
  fieldCache_.fill(-1);
  for (auto& map : idMaps_)
    map.assign(kIdCount, 0);
  // The next allocation starts at the beginning of the area. TablesReplaced then drops the
  // free-tail hints, so AllocNode works out its next slot from the tables.
  Area().used = 0;
  history_.Clear();
  TablesReplaced();
}

void ChannelDatabase::ClearNavigator() {
  // Each deleted tree item gives its record slot back through FreeNode before the id maps are
  // emptied.
  navigator_.DeleteAll([this](NodeKind kind, int slot) { FreeNode(kind, slot); });
  for (auto& map : idMaps_)
    map.assign(kIdCount, 0);
}

int ChannelDatabase::AllocNode(NodeKind kind) {
  RecordArea& area = Area();
  const int record = template_.RecordSize(kind);
  if (area.bytes.empty() || !IsTableKind(kind) || record <= 0) return -1;
  // Every node takes two bytes more than its record, room for the service order word. All of it is
  // zeroed below.
  const std::size_t size = static_cast<std::size_t>(record) + 2;
  // The area must keep at least one spare byte. A full area triggers one Rearrange, and allocation
  // fails only if that frees too little.
  if (area.used + size >= area.bytes.size()) {
    Rearrange();
    if (area.used + size >= area.bytes.size()) return -1;
  }
  SlotTable& table = area.tables[KindIndex(kind)];
  FreeTail& tail = freeTails_[KindIndex(kind)];
  // The hint is trusted only while it points at the table's current storage. A resize or a Compact
  // replaces that storage and forces a scan from the end.
  const bool known =
      tail.offsets == table.offsets.data() && tail.from >= 0 && tail.from <= table.Capacity();
  // The slot after the last used one; free slots in the middle are never reused.
  int slot = known ? tail.from : table.Capacity();
  // Walking back over trailing free slots puts the new node right after the last used one. With
  // slots 0-7 used and 8-9 freed, the next slot is 8.
  while (slot > 0 && table.offsets[static_cast<std::size_t>(slot - 1)] == kFreeSlot)
    --slot;
  // With capacity 64 and every slot used, the table grows to 128 entries and the new node takes
  // slot 64.
  if (slot == table.Capacity()) {
    if (slot >= kMaxSlots) return -1;
    table.offsets.resize(static_cast<std::size_t>(std::min(slot + kTableGrowth, kMaxSlots)),
                         kFreeSlot);
  }
  ++table.usedCount;
  table.offsets[static_cast<std::size_t>(slot)] = static_cast<std::int32_t>(area.used);
  // The hint records which storage it belongs to and the slot after the new one.
  tail = {table.offsets.data(), slot + 1};
  std::fill_n(area.bytes.begin() + static_cast<std::ptrdiff_t>(area.used), size, 0);
  area.used += size;
  return slot;
}

void ChannelDatabase::FreeNode(NodeKind kind, int slot) {
  if (!IsTableKind(kind)) return;
  SlotTable& table = Area().tables[KindIndex(kind)];
  // Freeing an already free slot does nothing, so a double free does not lower usedCount.
  if (table.OffsetOf(slot) == kFreeSlot) return;
  table.offsets[static_cast<std::size_t>(slot)] = kFreeSlot;
  // An underflow is reported, and usedCount is clamped to 0.
  if (table.usedCount <= 0) {
    prompter_.ShowMessage("Record Num < 0");
    table.usedCount = 0;
    return;
  }
  --table.usedCount;
}

void ChannelDatabase::TablesReplaced() {
  // Called whenever the slot tables or the area are replaced, so that no free-tail hint refers to
  // old storage.
  freeTails_.fill({});
}

std::span<std::uint8_t> ChannelDatabase::RecordBytes(NodeKind kind, int slot) {
  // The writable overload reuses the const lookup and only drops const from its result.
  const auto bytes = std::as_const(*this).RecordBytes(kind, slot);
  return {const_cast<std::uint8_t*>(bytes.data()), bytes.size()};
}

std::span<const std::uint8_t> ChannelDatabase::RecordBytes(NodeKind kind, int slot) const {
  const int size = template_.RecordSize(kind);
  // A kind with no positive record size in the template has no bytes to give.
  if (size <= 0) return {};
  return image_.RecordBytes(kind, slot, static_cast<std::size_t>(size));
}

bool ChannelDatabase::Rearrange() {
  // Compacts for further editing: slots stay where they are and services keep their order words.
  return Compact(false, nullptr);
}

bool ChannelDatabase::PackForImage(std::vector<int>* slot_map) {
  // Packs for writing an image. slot_map then maps each old service slot to its new slot, which is
  // its order number.
  return Compact(true, slot_map);
}

// Copies satellites, transponders and services into a scratch area of the same capacity.
// In memory each service keeps its order word behind it; in image form the service table is
// indexed by order number and no order words are stored.
bool ChannelDatabase::Compact(bool for_image, std::vector<int>* slot_map) {
  RecordArea& area = Area();
  const std::array<int, 3> sizes = {template_.RecordSize(NodeKind::Transponder),
                                    template_.RecordSize(NodeKind::Satellite),
                                    template_.RecordSize(NodeKind::Service)};
  // Compact needs a record size for all three table kinds; without one, nothing is touched and
  // false is returned.
  if (area.bytes.empty() || sizes[0] <= 0 || sizes[1] <= 0 || sizes[2] <= 0) return false;

  std::vector<std::uint8_t> scratch(area.bytes.size(), kUnusedByte);
  std::array<std::vector<std::int32_t>, 3> offsets;
  std::size_t pos = 0;
  // Every failure returns before the area is changed, so a failed Compact leaves the database as
  // it was.
  const auto out_of_range = [this] {
    prompter_.ShowMessage("Rearrage : Out of Range");
    return false;
  };
  // Appends `size` bytes of the slot's record (and an order word) to the scratch area.
  const auto place = [&](NodeKind kind, int slot, std::size_t extra) {
    const auto record = RecordBytes(kind, slot);
    if (record.empty() || pos + record.size() + extra > scratch.size()) return false;
    std::copy(record.begin(), record.end(), scratch.begin() + static_cast<std::ptrdiff_t>(pos));
    return true;
  };

  // Satellites and then transponders are packed at the front and keep their slot numbers; only the
  // offsets in their copied tables change.
  for (const NodeKind kind : {NodeKind::Satellite, NodeKind::Transponder}) {
    const SlotTable& table = area.tables[KindIndex(kind)];
    offsets[KindIndex(kind)] = table.offsets;
    for (int slot = 0; slot < table.Capacity(); ++slot) {
      if (table.offsets[static_cast<std::size_t>(slot)] == kFreeSlot) continue;
      if (!place(kind, slot, 0)) return out_of_range();
      offsets[KindIndex(kind)][static_cast<std::size_t>(slot)] = static_cast<std::int32_t>(pos);
      pos += static_cast<std::size_t>(sizes[KindIndex(kind)]);
    }
  }

  const SlotTable& services = area.tables[KindIndex(NodeKind::Service)];
  auto& service_offsets = offsets[KindIndex(NodeKind::Service)];
  // In image form the service table starts all free and is filled by order number. Otherwise
  // service slots stay where they were.
  service_offsets =
      for_image ? std::vector<std::int32_t>(services.offsets.size(), kFreeSlot) : services.offsets;
  std::vector<int> map(services.offsets.size(), -1);
  std::int16_t next_order = 0;
  for (int slot = 0; slot < services.Capacity(); ++slot) {
    if (services.offsets[static_cast<std::size_t>(slot)] == kFreeSlot) continue;
    const std::optional<std::int16_t> stored = OrderOf(NodeKind::Service, slot);
    if (for_image) {
      // Each service lands at the slot of its order number; two on one number would lose one.
      if (!stored || *stored < 0 || *stored >= services.Capacity() ||
          service_offsets[static_cast<std::size_t>(*stored)] != kFreeSlot) {
        prompter_.ShowMessage("Order Error!");
        return false;
      }
      if (!place(NodeKind::Service, slot, 0)) return out_of_range();
      service_offsets[static_cast<std::size_t>(*stored)] = static_cast<std::int32_t>(pos);
      map[static_cast<std::size_t>(slot)] = *stored;
      pos += static_cast<std::size_t>(sizes[KindIndex(NodeKind::Service)]);
      continue;
    }
    // With renumberOnRearrange, services get 0, 1, 2 and so on in slot order. Otherwise each keeps
    // its stored number, and one without a readable number fails the whole Compact.
    const std::int16_t order = view.renumberOnRearrange ? next_order++ : stored.value_or(0);
    if ((!view.renumberOnRearrange && !stored) || !place(NodeKind::Service, slot, 2))
      return out_of_range();
    // The order word goes right after the record's bytes, at pos plus the record size.
    StoreLe16(scratch.data() + pos + sizes[KindIndex(NodeKind::Service)],
              static_cast<std::uint16_t>(order));
    service_offsets[static_cast<std::size_t>(slot)] = static_cast<std::int32_t>(pos);
    map[static_cast<std::size_t>(slot)] = slot;
    pos += static_cast<std::size_t>(sizes[KindIndex(NodeKind::Service)]) + 2;
  }

  // Only here is the area replaced, its used size set to the packed length and the hints dropped.
  area.bytes = std::move(scratch);
  area.used = pos;
  for (const NodeKind kind : kTableKinds) {
    area.tables[KindIndex(kind)].offsets = std::move(offsets[KindIndex(kind)]);
  }
  TablesReplaced();
  if (slot_map != nullptr) *slot_map = std::move(map);
  return true;
}

// Takes the lowest id with a zero counter and sets that counter to 1; with ids 0 and 1 in use, 2
// is returned. When every id is used, kIdCount is returned. Kinds other than satellite and
// transponder get -1.
int ChannelDatabase::AllocateId(NodeKind kind) {
  if (kind != NodeKind::Satellite && kind != NodeKind::Transponder) return -1;
  auto& map = idMaps_[KindIndex(kind)];
  if (map.empty()) map.assign(kIdCount, 0);
  const auto free = std::find(map.begin(), map.end(), 0);
  if (free == map.end()) return kIdCount;
  *free = 1;
  return static_cast<int>(free - map.begin());
}

void ChannelDatabase::MarkId(NodeKind kind, int id) {
  if ((kind != NodeKind::Satellite && kind != NodeKind::Transponder) || id < 0 || id >= kIdCount)
    return;
  auto& map = idMaps_[KindIndex(kind)];
  if (map.empty()) map.assign(kIdCount, 0);
  // Counts how often an id is seen, saturating at 255. IdTaken reports any nonzero count as taken.
  std::uint8_t& counter = map[static_cast<std::size_t>(id)];
  if (counter < 255) ++counter;
}

bool ChannelDatabase::IdTaken(NodeKind kind, int id) const {
  if ((kind != NodeKind::Satellite && kind != NodeKind::Transponder) || id < 0 || id >= kIdCount)
    return false;
  const auto& map = idMaps_[KindIndex(kind)];
  return !map.empty() && map[static_cast<std::size_t>(id)] > 0;
}

// Recounts ids from the tree: each satellite under the satellite root and each transponder under
// it. With no satellite root, the maps stay all zero.
void ChannelDatabase::RebuildIdMaps() {
  for (auto& map : idMaps_)
    map.assign(kIdCount, 0);
  const ItemId root = navigator_.FindRoot(TreeItemKind::SatelliteRoot);
  if (root == kNoItem) return;
  for (ItemId satellite : navigator_.Children(root)) {
    MarkId(NodeKind::Satellite, navigator_.Data(satellite)->satelliteId);
    for (ItemId tp : navigator_.Children(satellite)) {
      MarkId(NodeKind::Transponder, navigator_.Data(tp)->tpId);
    }
  }
}

std::optional<std::int16_t> ChannelDatabase::OrderOf(NodeKind kind, int slot) const {
  return OrderOf(kind, slot, template_.RecordSize(kind));
}

std::optional<std::int16_t> ChannelDatabase::OrderOf(NodeKind kind, int slot, int size) const {
  if (size <= 0) return std::nullopt;
  // The order word is the two bytes after the record, read as signed. The result is nothing when
  // the template gives no size or the image gives no bytes for the slot.
  const auto node = image_.RecordBytes(kind, slot, static_cast<std::size_t>(size) + 2);
  if (node.empty()) return std::nullopt;
  return static_cast<std::int16_t>(LoadLe16(node.data() + size));
}

bool ChannelDatabase::SetOrder(NodeKind kind, int slot, std::int16_t order) {
  const int size = template_.RecordSize(kind);
  if (size <= 0) return false;
  const auto node = image_.RecordBytes(kind, slot, static_cast<std::size_t>(size) + 2);
  if (node.empty()) return false;
  // Writes through the same bytes OrderOf reads, dropping const from the image's span.
  StoreLe16(const_cast<std::uint8_t*>(node.data()) + size, static_cast<std::uint16_t>(order));
  return true;
}

bool ChannelDatabase::SwapOrder(NodeKind kind, int a, int b) {
  const auto order_a = OrderOf(kind, a);
  const auto order_b = OrderOf(kind, b);
  if (!order_a || !order_b) return false;
  // Both numbers are read before either is written, so a and b exchange them.
  return SetOrder(kind, a, *order_b) && SetOrder(kind, b, *order_a);
}

// Orders {0,1,3} give {2, 3}; {0,1,2} gives {-1, 2}; no services at all give {0, 0}. Negative
// orders are skipped.
FreeOrder ChannelDatabase::FirstFreeOrder() const {
  const int size = template_.RecordSize(NodeKind::Service);
  const SlotTable& table = Area().tables[KindIndex(NodeKind::Service)];
  std::vector<std::int16_t> orders;
  int max = 0;
  for (int slot = 0; slot < table.Capacity(); ++slot) {
    if (const auto order = OrderOf(NodeKind::Service, slot, size)) {
      orders.push_back(*order);
      max = std::max<int>(max, *order);
    }
  }
  std::vector<bool> held(static_cast<std::size_t>(max) + 1, false);
  for (std::int16_t order : orders) {
    if (order >= 0) held[static_cast<std::size_t>(order)] = true;
  }
  const auto free = std::find(held.begin(), held.end(), false);
  return {free == held.end() ? -1 : static_cast<int>(free - held.begin()), max};
}

void ChannelDatabase::CloseOrderGaps() {
  const int size = template_.RecordSize(NodeKind::Service);
  const SlotTable& table = Area().tables[KindIndex(NodeKind::Service)];
  int max = 0;
  for (int slot = 0; slot < table.Capacity(); ++slot) {
    if (const auto order = OrderOf(NodeKind::Service, slot, size)) max = std::max<int>(max, *order);
  }
  // Order number to slot; when two services share a number the later slot holds the entry.
  std::vector<int> index(static_cast<std::size_t>(max) + 1, -1);
  for (int slot = 0; slot < table.Capacity(); ++slot) {
    const auto order = OrderOf(NodeKind::Service, slot, size);
    if (order && *order >= 0) index[static_cast<std::size_t>(*order)] = slot;
  }
  int gaps = 0;
  // Orders 0, 2, 5 become 0, 1, 2: each number drops by the count of missing numbers below it.
  for (int k = 0; k <= max; ++k) {
    const int slot = index[static_cast<std::size_t>(k)];
    if (slot < 0) {
      ++gaps;
    } else if (gaps > 0) {
      SetOrder(NodeKind::Service, slot, static_cast<std::int16_t>(k - gaps));
    }
  }
}

bool ChannelDatabase::SortByOrder(NodeServiceList& list) {
  const int size = template_.RecordSize(NodeKind::Service);
  // A list may end at a -1 entry. Only the slots before it are sorted and written back to the
  // front.
  const auto end = std::find(list.begin(), list.end(), -1);
  std::vector<std::pair<std::int16_t, std::int32_t>> keyed;
  for (auto it = list.begin(); it != end; ++it) {
    const auto order = OrderOf(NodeKind::Service, *it, size);
    // An unreadable order leaves the list as it was and returns false.
    if (!order) return false;
    keyed.emplace_back(*order, *it);
  }
  // stable_sort keeps slot order among equal numbers. The list is rewritten before duplicates are
  // checked, so a false result after this point still leaves it sorted.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i)
    list[i] = keyed[i].second;
  for (std::size_t i = 1; i < keyed.size(); ++i) {
    if (keyed[i - 1].first == keyed[i].first) {
      prompter_.ShowMessage("Order Error!");
      return false;
    }
  }
  return true;
}

NodeServiceList ChannelDatabase::BuildAllServicesList() {
  const int audio[3] = {
      FindField(template_, NodeKind::Service, FieldList::Declarations, "Audio Pid1"),
      FindField(template_, NodeKind::Service, FieldList::Declarations, "Audio Pid2"),
      FindField(template_, NodeKind::Service, FieldList::Declarations, "Audio Pid3")};
  const int count_field =
      FindField(template_, NodeKind::Service, FieldList::Declarations, "audio_count");
  const FieldAccess fields = Fields();
  const FieldDef* count_def = fields.Field(NodeKind::Service, FieldList::Declarations, count_field);
  // audio_count is decoded as a number when its template field is numeric, and read as text
  // otherwise. If neither works, count stays -1 and no PID is cleared.
  const bool count_is_number =
      count_def != nullptr && static_cast<ValueKind>(count_def->valueKind) == ValueKind::Number;
  const SlotTable& table = Area().tables[KindIndex(NodeKind::Service)];
  NodeServiceList list;
  list.reserve(static_cast<std::size_t>(std::max<int>(table.usedCount, 0)));
  for (int slot = 0; slot < table.Capacity(); ++slot) {
    if (table.offsets[static_cast<std::size_t>(slot)] == kFreeSlot) continue;
    int count = -1;
    if (count_is_number) {
      const auto record = fields.Record(NodeKind::Service, slot, *count_def);
      const auto number = record ? DecodeNumberField(*count_def, *record) : std::nullopt;
      if (number) count = *number;
    } else if (count_field >= 0) {
      if (const auto text = fields.ReadField(NodeKind::Service, slot, count_field)) {
        count = NumberFromFieldText(*text);
      }
    }
    // A PID beyond the valid audio count is cleared: 0 clears all three, 2 only the third.
    for (int k = 0; k < 3; ++k) {
      if (count >= 0 && count <= k && audio[k] >= 0) {
        SetNumberIfChanged(NodeKind::Service, slot, audio[k], 0, FieldList::Declarations);
      }
    }
    // Every used slot is listed in slot order, whether or not its PIDs changed.
    list.push_back(slot);
  }
  // Renumbering happens after the list is built, so the orders callers read afterwards have no
  // gaps.
  CloseOrderGaps();
  return list;
}

NodeServiceList ChannelDatabase::AllServicesByOrder() {
  const int size = template_.RecordSize(NodeKind::Service);
  const NodeServiceList unordered = BuildAllServicesList();
  // One entry per service plus a trailing -1. After CloseOrderGaps, each order 0..n-1 names its
  // slot.
  NodeServiceList placed(unordered.size() + 1, -1);
  for (std::int32_t slot : unordered) {
    const auto order = OrderOf(NodeKind::Service, slot, size);
    // If any order cannot be read, the slot-order list is returned unchanged.
    if (!order) return unordered;
    if (*order < 0 || static_cast<std::size_t>(*order) >= placed.size()) continue;
    std::int32_t& entry = placed[static_cast<std::size_t>(*order)];
    // An order outside the array is skipped. On a repeated order, the first slot in slot order
    // wins.
    if (entry == -1) entry = slot;
  }
  return placed;
}

int ChannelDatabase::CountServicesOfSatellite(int satellite_id) {
  const int field = CachedIndex(CachedField::ServiceSatelliteId);
  const SlotTable& table = Area().tables[KindIndex(NodeKind::Service)];
  int count = 0;
  for (int slot = 0; slot < table.Capacity(); ++slot) {
    // A slot whose satellite id cannot be read compares unequal to every id and is not counted.
    if (table.offsets[static_cast<std::size_t>(slot)] != kFreeSlot &&
        ReadNumber(NodeKind::Service, slot, field) == satellite_id) {
      ++count;
    }
  }
  return count;
}

NodeServiceList ChannelDatabase::ServicesOfSatellite(int satellite_id) {
  const std::int32_t id = satellite_id;
  // Runs the batch version for a single id.
  return std::move(ServicesOfSatellites(std::span(&id, 1)).front());
}

// The used slots whose satellite id is asked for and whose TP id can be read, in slot order,
// then sorted by order number.
std::vector<NodeServiceList> ChannelDatabase::ServicesOfSatellites(
    std::span<const std::int32_t> satellite_ids) {
  const int sat_field = CachedIndex(CachedField::ServiceSatelliteId);
  const int tp_field = CachedIndex(CachedField::ServiceTpId);
  const SlotTable& table = Area().tables[KindIndex(NodeKind::Service)];
  std::unordered_map<std::int32_t, NodeServiceList> by_satellite;
  for (const std::int32_t id : satellite_ids)
    by_satellite.try_emplace(id);
  for (int slot = 0; slot < table.Capacity(); ++slot) {
    if (table.offsets[static_cast<std::size_t>(slot)] == kFreeSlot) continue;
    const auto satellite = ReadNumber(NodeKind::Service, slot, sat_field);
    const auto found = satellite ? by_satellite.find(*satellite) : by_satellite.end();
    // A service whose TP id cannot be read is left out.
    if (found != by_satellite.end() && ReadNumber(NodeKind::Service, slot, tp_field)) {
      found->second.push_back(slot);
    }
  }
  std::vector<NodeServiceList> lists;
  lists.reserve(satellite_ids.size());
  for (const std::int32_t id : satellite_ids) {
    // An id requested twice receives two copies of the same list.
    lists.push_back(by_satellite[id]);
    SortByOrder(lists.back());
  }
  return lists;
}

int ChannelDatabase::CountServicesOfTransponder(int tp_id, const NodeServiceList& satellite_list) {
  const int field = CachedIndex(CachedField::ServiceTpId);
  int count = 0;
  for (std::int32_t slot : satellite_list) {
    // A -1 entry ends the satellite list.
    if (slot == -1) break;
    if (ReadNumber(NodeKind::Service, slot, field) == tp_id) ++count;
  }
  return count;
}

NodeServiceList ChannelDatabase::ServicesOfTransponder(int tp_id,
                                                       const NodeServiceList& satellite_list) {
  const int count = CountServicesOfTransponder(tp_id, satellite_list);
  const int field = CachedIndex(CachedField::ServiceTpId);
  NodeServiceList list;
  for (std::int32_t slot : satellite_list) {
    // Counting first lets the scan stop as soon as all matching services have been found.
    if (slot == -1 || static_cast<int>(list.size()) >= count) break;
    if (ReadNumber(NodeKind::Service, slot, field) == tp_id) list.push_back(slot);
  }
  SortByOrder(list);
  return list;
}

std::vector<NodeServiceList> ChannelDatabase::ServicesOfTransponders(
    std::span<const std::int32_t> tp_ids, const NodeServiceList& satellite_list) {
  const int field = CachedIndex(CachedField::ServiceTpId);
  std::unordered_map<std::int32_t, NodeServiceList> by_tp;
  for (std::int32_t slot : satellite_list) {
    if (slot == -1) break;
    // One pass groups the satellite list by TP id, rather than one pass per transponder.
    if (const auto tp = ReadNumber(NodeKind::Service, slot, field)) by_tp[*tp].push_back(slot);
  }
  std::vector<NodeServiceList> lists;
  lists.reserve(tp_ids.size());
  for (const std::int32_t tp_id : tp_ids) {
    const auto found = by_tp.find(tp_id);
    // A TP id with no services gets an empty list.
    lists.push_back(found == by_tp.end() ? NodeServiceList{} : found->second);
    SortByOrder(lists.back());
  }
  return lists;
}

bool ChannelDatabase::SetFieldIfChanged(NodeKind kind, int slot, int field, std::string_view text,
                                        int element, FieldList list) {
  FieldAccess fields = Fields();
  // Column lists are read per element; declarations are read as a whole field.
  const std::optional<std::string> current = list == FieldList::Columns
                                                 ? fields.ReadColumn(kind, slot, field, element)
                                                 : fields.ReadField(kind, slot, field);
  if (!current) return false;
  // An equal value counts as success without a write, so view.modified stays as it was.
  if (*current == text) return true;
  if (!fields.WriteField(kind, slot, list, field, text, element)) return false;
  view.modified = true;
  return true;
}

bool ChannelDatabase::SetNumberIfChanged(NodeKind kind, int slot, int field, std::int32_t value,
                                         FieldList list) {
  const FieldAccess fields = Fields();
  const FieldDef* f = fields.Field(kind, list, field);
  // Anything other than a numeric field of a kind with a column list goes through the text path,
  // with the value written in decimal.
  if (f == nullptr || !HasColumnList(kind) ||
      static_cast<ValueKind>(f->valueKind) != ValueKind::Number) {
    return SetFieldIfChanged(kind, slot, field, std::to_string(value), 0, list);
  }
  const auto record = fields.Record(kind, slot, *f);
  const auto current = record ? DecodeNumberField(*f, *record) : std::nullopt;
  if (!current) return false;
  if (*current == value) return true;
  // Encoded straight into the record bytes, with no text round trip.
  if (!EncodeNumberField(*f, *record, value)) return false;
  view.modified = true;
  return true;
}

ItemId ChannelDatabase::EnsureRoots() {
  const ItemId root = navigator_.FindRoot(TreeItemKind::SatelliteRoot);
  // The roots already exist when the satellite root does. Otherwise All Services, the satellite
  // root and the favourite root are added in that order.
  if (root != kNoItem) return root;
  TreeItemData all;
  all.kind = TreeItemKind::AllServicesRoot;
  all.label = kAllServicesLabel;
  navigator_.InsertItem(kNoItem, std::move(all));
  TreeItemData satellites;
  satellites.kind = TreeItemKind::SatelliteRoot;
  satellites.label = kSatelliteRootLabel;
  const ItemId made = navigator_.InsertItem(kNoItem, std::move(satellites));
  EnsureFavouriteRoot(*this);
  return made;
}

int ChannelDatabase::NewNode(NodeKind kind, std::span<const std::uint8_t> record,
                             const char* failure) {
  const int slot = AllocNode(kind);
  if (slot < 0) {
    prompter_.ShowMessage(failure);
    return -1;
  }
  const auto node = RecordBytes(kind, slot);
  // A shorter input leaves the rest of the record zero, as AllocNode left it; a longer one is cut
  // to the record size.
  std::copy_n(record.begin(), std::min(record.size(), node.size()), node.begin());
  return slot;
}

void ChannelDatabase::WriteNamed(NodeKind kind, int slot, const char* name, int value) {
  // A name missing from the declarations leaves the value unstored.
  const int field = FindField(template_, kind, FieldList::Declarations, name);
  if (field >= 0) {
    SetFieldIfChanged(kind, slot, field, std::to_string(value), 0, FieldList::Declarations);
  }
}

ItemId ChannelDatabase::AddSatelliteNode(std::span<const std::uint8_t> record) {
  // Roots come first so the satellite has a parent. The id is taken only after a slot was found,
  // so a failed allocation uses no id.
  const ItemId root = EnsureRoots();
  const int slot = NewNode(NodeKind::Satellite, record, "AllocNode for Satellite failed");
  if (slot < 0) return kNoItem;
  const int id = AllocateId(NodeKind::Satellite);
  WriteNamed(NodeKind::Satellite, slot, "sat_id", id);
  TreeItemData item;
  item.kind = TreeItemKind::SatelliteItem;
  item.slot = slot;
  item.satelliteId = id;
  // The label is the satellite name column, or empty when that cannot be read.
  item.label = Fields()
                   .ReadColumn(NodeKind::Satellite, slot, CachedIndex(CachedField::SatelliteName))
                   .value_or("");
  return navigator_.InsertItem(root, std::move(item));
}

ItemId ChannelDatabase::AddTransponderNode(ItemId satellite, std::span<const std::uint8_t> record) {
  const TreeItemData* owner = navigator_.Data(satellite);
  if (owner == nullptr) return kNoItem;
  // A transponder takes its satellite id from the owning tree item, not from its record.
  const int satellite_id = owner->satelliteId;
  const int slot = NewNode(NodeKind::Transponder, record, "AllocNode for TP failed");
  if (slot < 0) return kNoItem;
  const int id = AllocateId(NodeKind::Transponder);
  WriteNamed(NodeKind::Transponder, slot, "Transponder", id);
  WriteNamed(NodeKind::Transponder, slot, "sat_id", satellite_id);
  TreeItemData item;
  item.kind = TreeItemKind::TransponderItem;
  item.slot = slot;
  item.tpId = id;
  item.satelliteId = satellite_id;
  item.label = TransponderLabel(slot, slot);  // numbered for real once the satellite is loaded
  return navigator_.InsertItem(satellite, std::move(item));
}

bool ChannelDatabase::AddServiceNode(ItemId transponder, std::span<const std::uint8_t> data) {
  // Looks up the field pairs on every call; the three-argument form lets a caller reuse one lookup
  // for many services.
  return AddServiceNode(transponder, data, FindServiceNodeFields());
}

ChannelDatabase::ServiceNodeFields ChannelDatabase::FindServiceNodeFields() const {
  ServiceNodeFields found;
  const NodeLayout* defaults = template_.Layout(NodeKind::DefaultService);
  const NodeLayout* service = template_.Layout(NodeKind::Service);
  if (defaults != nullptr && service != nullptr) {
    for (const FieldDef& field : defaults->fields) {
      const int index =
          FindField(template_, NodeKind::Service, FieldList::Declarations, field.name);
      // Pairing stops at the first default field with no same-named service field, so `copies` can
      // be shorter than the defaults' field list. AddServiceNode then refuses the record.
      if (index < 0) break;
      found.copies.emplace_back(field, service->fields[static_cast<std::size_t>(index)]);
    }
  }
  found.tp = FindField(template_, NodeKind::Service, FieldList::Declarations, "Transponder");
  found.satellite = FindField(template_, NodeKind::Service, FieldList::Declarations, "sat_id");
  return found;
}

bool ChannelDatabase::AddServiceNode(ItemId transponder, std::span<const std::uint8_t> data,
                                     const ServiceNodeFields& fields) {
  const TreeItemData* owner = navigator_.Data(transponder);
  if (owner == nullptr) return false;
  const int tp_id = owner->tpId;
  const int satellite_id = owner->satelliteId;
  const int service_size = template_.RecordSize(NodeKind::Service);
  const int default_size = template_.RecordSize(NodeKind::DefaultService);
  // The input is an optional little-endian order word, then a default-service record if the
  // template has one, else a service record. With order words and a 40-byte default record, at
  // least 42 bytes are needed, and bytes 2 to 41 are the record.
  const std::size_t order_bytes = view.withoutOrder ? 0 : 2;
  const std::size_t record_size =
      static_cast<std::size_t>(default_size > 0 ? default_size : service_size);
  if (data.size() < order_bytes + record_size) return false;

  const int slot = AllocNode(NodeKind::Service);
  if (slot < 0) {
    prompter_.ShowMessage("AllocNode for Program failed");
    return false;
  }
  const auto record = data.subspan(order_bytes, record_size);
  const auto node = RecordBytes(NodeKind::Service, slot);
  if (default_size <= 0) {
    std::copy(record.begin(), record.end(), node.begin());
  } else {
    // A default-service record becomes a service record field by field, by name.
    std::vector<std::uint8_t> converted(node.size(), 0);
    const std::vector<FieldDef>& from = template_.Layout(NodeKind::DefaultService)->fields;
    for (std::size_t k = 0; k < from.size(); ++k) {
      // The slot just allocated is freed again, so a failed conversion leaves no half-filled
      // service.
      if (k >= fields.copies.size()) {
        prompter_.ShowMessage("can't get index");
        FreeNode(NodeKind::Service, slot);
        return false;
      }
      // Each copy reads one default field from `record` and writes its service counterpart into
      // `converted`.
      fields.copies[k](record, converted);
    }
    std::copy(converted.begin(), converted.end(), node.begin());
  }
  // Without order words, the new service is numbered by its slot.
  const auto order = view.withoutOrder ? static_cast<std::int16_t>(slot)
                                       : static_cast<std::int16_t>(LoadLe16(data.data()));
  SetOrder(NodeKind::Service, slot, order);
  // TP and satellite ids come from the owning tree item and replace whatever the input record
  // held.
  for (const auto& [field, value] :
       {std::pair{fields.tp, tp_id}, {fields.satellite, satellite_id}}) {
    if (field >= 0)
      SetNumberIfChanged(NodeKind::Service, slot, field, value, FieldList::Declarations);
  }
  // The transponder item's service list gets the slot, and the tree is told the item changed.
  navigator_.Data(transponder)->services.push_back(slot);
  navigator_.NotifyChanged(transponder);
  return true;
}

int ChannelDatabase::CachedIndex(CachedField field) {
  int& cached = fieldCache_[static_cast<std::size_t>(field)];
  // A field that is not found stays -1 and is looked up again next time. A found index is kept
  // until ResetDatabase clears the cache.
  if (cached < 0) {
    const CachedName& which = kCachedNames[static_cast<std::size_t>(field)];
    cached = FindField(template_, which.kind, FieldList::Columns, which.name);
  }
  return cached;
}

std::optional<std::string> ChannelDatabase::ReadColumnByName(NodeKind kind, int slot,
                                                             std::string_view name) const {
  const int column = FindField(template_, kind, FieldList::Columns, name);
  // Columns are looked up by name in the Columns list; a missing name gives nothing.
  if (column < 0) return std::nullopt;
  return Fields().ReadColumn(kind, slot, column);
}

std::optional<std::int32_t> ChannelDatabase::ReadNumberByName(NodeKind kind, int slot,
                                                              std::string_view name) const {
  return ReadNumber(kind, slot, FindField(template_, kind, FieldList::Columns, name));
}

std::optional<std::int32_t> ChannelDatabase::ReadNumber(NodeKind kind, int slot, int column) const {
  // A negative column, such as a name FindField did not find, gives nothing.
  if (column < 0) return std::nullopt;
  return Fields().ReadColumnNumber(kind, slot, column);
}

std::string ChannelDatabase::TransponderLabel(int slot, int number) const {
  const int frq = ReadNumberByName(NodeKind::Transponder, slot, "frq").value_or(0);
  const int pol = ReadNumberByName(NodeKind::Transponder, slot, "pol").value_or(0);
  const int sym = ReadNumberByName(NodeKind::Transponder, slot, "sym").value_or(0);
  // frq 12187, pol 1, sym 27500 and number 2 give "[ 2 ]  TP_12187_V_27500". Unreadable values
  // count as 0, and pol 0 gives "_H_".
  return "[ " + std::to_string(number) + " ]  TP_" + std::to_string(frq) +
         (pol != 0 ? "_V_" : "_H_") + std::to_string(sym);
}

}  // namespace kestravin
