/*
 * Reads the satellites, transponders and services of an open database into flat index lists, and
 * pairs the items of two such lists that stand for the same thing. Satellites are paired first.
 * Their old-to-new map limits which transponders may pair, and the transponder pairing in turn
 * feeds the service keys, so PairLineups must run the three steps in that order. Indices in every
 * Pairing are positions in the LineupItems vectors, not database slots, and -1 marks an item with
 * no partner. Exact keys are matched through a hash map, while transponders are matched greedily
 * over candidate pairs sorted by closeness.
 */
#include "database/lineup_pairing.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "template/field_codec.hpp"

namespace kestravin {
namespace {

// The used service slots as "All Services" lists them: by order number, else in slot order.
// Read without the list's rebuild, which the open already did.
std::vector<int> ServicesInChannelOrder(const ChannelDatabase& db) {
  // Slots are walked in ascending order and only those that are used and have record bytes are
  // kept; placed carries each slot along with its order number so the sort can reorder them.
  const SlotTable& table = db.Area().tables[KindIndex(NodeKind::Service)];
  std::vector<std::pair<int, int>> placed;  // order, slot
  placed.reserve(static_cast<std::size_t>(std::max<int>(table.usedCount, 0)));
  bool ordered = true;
  for (int slot = 0; slot < table.Capacity(); ++slot) {
    if (table.offsets[static_cast<std::size_t>(slot)] == kFreeSlot) continue;
    if (db.RecordBytes(NodeKind::Service, slot).empty()) continue;
    const auto order = db.OrderOf(NodeKind::Service, slot);
    ordered = ordered && order.has_value();
    placed.emplace_back(order.value_or(0), slot);
  }
  // The sort runs only when every kept service has an order number; one missing number leaves the
  // whole list in slot order. The sort is stable, so order 5 at slot 9 and order 5 at slot 2 come
  // out as 2, 9.
  if (ordered) std::ranges::stable_sort(placed, {}, &std::pair<int, int>::first);
  std::vector<int> slots;
  slots.reserve(placed.size());
  for (const auto& entry : placed)
    slots.push_back(entry.second);
  return slots;
}

// The Number fields a service is paired by, read straight from its record: a lineup has
// thousands of them.
struct ServiceNumbers {
  // Resolves the three fields once, so each of the many records then costs only a decode per
  // field; Service ID is found by its column name, the satellite and TP ids through cached column
  // indices.
  explicit ServiceNumbers(ChannelDatabase& db)
      : serviceId(Column(
            db, FindField(db.Template(), NodeKind::Service, FieldList::Columns, "Service ID"))),
        satelliteId(Column(db, db.CachedIndex(CachedField::ServiceSatelliteId))),
        tpId(Column(db, db.CachedIndex(CachedField::ServiceTpId))) {}

  // Null for a missing service layout or a negative column index; Read then yields nullopt for
  // that field and callers fall back to their defaults.
  static const FieldDef* Column(const ChannelDatabase& db, int column) {
    const NodeLayout* layout = db.Template().Layout(NodeKind::Service);
    return layout == nullptr || column < 0 ? nullptr : layout->ColumnField(column);
  }
  static std::optional<std::int32_t> Read(const FieldDef* field,
                                          std::span<const std::uint8_t> record) {
    return field == nullptr ? std::nullopt : DecodeNumberField(*field, record);
  }

  const FieldDef* serviceId;
  const FieldDef* satelliteId;
  const FieldDef* tpId;
};

Pairing Unpaired(std::size_t old_count, std::size_t new_count) {
  return {std::vector<int>(old_count, -1), std::vector<int>(new_count, -1)};
}

// Records the pair in both directions; each caller makes sure neither index is already taken.
void Pair(Pairing& pairing, int old_index, int new_index) {
  pairing.toNew[static_cast<std::size_t>(old_index)] = new_index;
  pairing.toOld[static_cast<std::size_t>(new_index)] = old_index;
}

// The old items of one key in their order, and the first of them not paired yet.
struct Waiting {
  std::vector<int> items;
  std::size_t next = 0;
};

// Pairs items of equal keys, the first old with the first new and so on.
template <typename Key, typename OldKeyOf, typename NewKeyOf>
void PairByKey(Pairing& pairing, std::size_t old_count, std::size_t new_count, OldKeyOf old_key,
               NewKeyOf new_key) {
  std::unordered_map<Key, Waiting> waiting;
  waiting.reserve(old_count);
  for (std::size_t k = 0; k < old_count; ++k) {
    // Old items whose key is nullopt never enter the map and stay unpaired; the rest are listed
    // per key in index order.
    if (auto key = old_key(k)) waiting[*key].items.push_back(static_cast<int>(k));
  }
  for (std::size_t k = 0; k < new_count; ++k) {
    const auto key = new_key(k);
    if (!key) continue;
    const auto found = waiting.find(*key);
    if (found == waiting.end()) continue;
    Waiting& items = found->second;
    // Once every old item of this key is taken, further new items with the key stay unpaired.
    // Example: old keys A, A and new keys A, B, A pair old 0 with new 0 and old 1 with new 2.
    if (items.next == items.items.size()) continue;
    Pair(pairing, items.items[items.next++], static_cast<int>(k));
  }
}

std::string SatelliteKey(const PairingSatellite& sat, bool by_orbit) {
  // *sat.orbit is read only when by_orbit holds, which PairSatellites sets only if every satellite
  // on both sides has an orbit.
  return by_orbit ? "o" + std::to_string(*sat.orbit) : "n" + sat.name;
}

Pairing PairSatellites(const LineupItems& old_items, const LineupItems& new_items) {
  const auto has_orbit = [](const LineupItems& items) {
    return std::ranges::all_of(items.satellites, [](const auto& s) { return s.orbit.has_value(); });
  };
  // A single satellite without an orbit on either side switches both sides to names, so the keys
  // of the two sides stay comparable.
  const bool by_orbit = has_orbit(old_items) && has_orbit(new_items);
  Pairing pairing = Unpaired(old_items.satellites.size(), new_items.satellites.size());
  PairByKey<std::string>(
      pairing, old_items.satellites.size(), new_items.satellites.size(),
      [&](std::size_t k) { return std::optional(SatelliteKey(old_items.satellites[k], by_orbit)); },
      [&](std::size_t k) {
        return std::optional(SatelliteKey(new_items.satellites[k], by_orbit));
      });
  return pairing;
}

Pairing PairServices(const LineupItems& old_items, const LineupItems& new_items,
                     const Pairing& transponders) {
  // Packs the new-side TP index into the high 32 bits and the Service ID into the low 32, so TP 3
  // with SID 100 becomes 3 << 32 | 100, and two services match only when both parts agree.
  const auto key = [](int tp, int sid) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(tp)) << 32 |
           static_cast<std::uint32_t>(sid);
  };
  Pairing pairing = Unpaired(old_items.services.size(), new_items.services.size());
  PairByKey<std::uint64_t>(
      pairing, old_items.services.size(), new_items.services.size(),
      [&](std::size_t k) -> std::optional<std::uint64_t> {
        const PairingService& s = old_items.services[k];
        if (s.transponder < 0) return std::nullopt;
        // The old TP index is translated to its new partner so both sides' keys use new-side TP
        // indices; a service whose TP has no partner stays unpaired.
        const int tp = transponders.toNew[static_cast<std::size_t>(s.transponder)];
        if (tp < 0) return std::nullopt;
        return key(tp, s.serviceId);
      },
      [&](std::size_t k) -> std::optional<std::uint64_t> {
        const PairingService& s = new_items.services[k];
        if (s.transponder < 0) return std::nullopt;
        return key(s.transponder, s.serviceId);
      });
  return pairing;
}

}  // namespace

LineupItems ReadLineupItems(ChannelDatabase& db) {
  LineupItems items;
  const NavigatorTree& tree = db.Navigator();
  const ItemId root = tree.FindRoot(TreeItemKind::SatelliteRoot);
  // A negative result means the template has no sat_orbit column; then no satellite gets an orbit
  // and pairing falls back to names.
  const bool has_orbit =
      FindField(db.Template(), NodeKind::Satellite, FieldList::Columns, "sat_orbit") >= 0;
  const int name_column = db.CachedIndex(CachedField::SatelliteName);
  std::map<std::pair<int, int>, int> tp_index;  // (satellite id, TP id)
  std::unordered_map<int, int> satellite_index;
  const std::vector<ItemId> none;
  // Without a satellite root the loop runs over an empty list, leaving no satellites or TPs, and
  // every service keeps satellite and transponder at -1.
  for (ItemId sat : root == kNoItem ? none : tree.Children(root)) {
    const TreeItemData& data = *tree.Data(sat);
    PairingSatellite entry{sat, data.slot, {}, {}};
    entry.name = db.Fields().ReadColumn(NodeKind::Satellite, data.slot, name_column).value_or("");
    if (has_orbit) entry.orbit = db.ReadNumberByName(NodeKind::Satellite, data.slot, "sat_orbit");
    const int index = static_cast<int>(items.satellites.size());
    // try_emplace keeps the first satellite with a given id, so services never resolve to a later
    // duplicate.
    satellite_index.try_emplace(data.satelliteId, index);
    items.satellites.push_back(std::move(entry));
    for (ItemId tp : tree.Children(sat)) {
      const int slot = tree.Data(tp)->slot;
      const auto read = [&](const char* name) {
        return db.ReadNumberByName(NodeKind::Transponder, slot, name).value_or(0);
      };
      // The key includes the satellite id, so equal TP ids under different satellites stay apart;
      // the first TP of a key wins.
      tp_index.try_emplace({data.satelliteId, tree.Data(tp)->tpId},
                           static_cast<int>(items.transponders.size()));
      items.transponders.push_back({tp, slot, index, read("frq"), read("pol"), read("sym")});
    }
  }
  const ServiceNumbers numbers(db);
  for (const int slot : ServicesInChannelOrder(db)) {
    const auto record = db.RecordBytes(NodeKind::Service, slot);
    PairingService service{slot, -1, -1, numbers.Read(numbers.serviceId, record).value_or(0)};
    // A missing Service ID reads as 0 and still takes part in pairing; missing satellite or TP ids
    // read as -1.
    const int sat_id = numbers.Read(numbers.satelliteId, record).value_or(-1);
    const int tp_id = numbers.Read(numbers.tpId, record).value_or(-1);
    if (const auto sat = satellite_index.find(sat_id); sat != satellite_index.end()) {
      service.satellite = sat->second;
    }
    // The TP is found by the service's own satellite id together with its TP id, not through
    // service.satellite.
    if (const auto tp = tp_index.find({sat_id, tp_id}); tp != tp_index.end()) {
      service.transponder = tp->second;
    }
    items.services.push_back(service);
  }
  return items;
}

Pairing PairTransponders(const std::vector<PairingTransponder>& old_tps,
                         const std::vector<PairingTransponder>& new_tps,
                         const std::vector<int>& satellite_to_new) {
  Pairing pairing = Unpaired(old_tps.size(), new_tps.size());
  // The new TPs of each satellite and polarisation, by frequency.
  std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> by_group;
  for (std::size_t k = 0; k < new_tps.size(); ++k) {
    const PairingTransponder& tp = new_tps[k];
    // Each list holds (frequency, new index) pairs, so the sort below orders by frequency, then by
    // index.
    by_group[{tp.satellite, tp.polarization}].emplace_back(tp.frequency, static_cast<int>(k));
  }
  for (auto& [group, list] : by_group)
    std::ranges::sort(list);
  // Every pair within reach, nearest first; a TP taken once is not taken again.
  std::vector<std::tuple<int, int, int, int>> candidates;  // distance, rate differs, old, new
  for (std::size_t k = 0; k < old_tps.size(); ++k) {
    const PairingTransponder& tp = old_tps[k];
    if (tp.satellite < 0 || static_cast<std::size_t>(tp.satellite) >= satellite_to_new.size()) {
      continue;
    }
    const auto group = by_group.find({satellite_to_new[tp.satellite], tp.polarization});
    if (group == by_group.end()) continue;
    const auto& list = group->second;
    // The -1 sorts before every real index, so lower_bound lands on the first new TP at or above
    // frequency - 2, and the loop stops past frequency + 2; for 10714 this scans 10712 through
    // 10716.
    auto it = std::ranges::lower_bound(list, std::pair{tp.frequency - kPairingMaxMhz, -1});
    for (; it != list.end() && it->first <= tp.frequency + kPairingMaxMhz; ++it) {
      const PairingTransponder& other = new_tps[static_cast<std::size_t>(it->second)];
      // The rate flag is 0 when the symbol rates agree, so on equal distance the same rate sorts
      // first.
      candidates.emplace_back(std::abs(other.frequency - tp.frequency),
                              other.symbolRate == tp.symbolRate ? 0 : 1, static_cast<int>(k),
                              it->second);
    }
  }
  // Tuples sort by distance, rate flag, old index, then new index. Example: old 10714 at 22000
  // against new 10713 at 27500 and 10715 at 22000, both distance 1: the 10715 one comes first.
  std::ranges::sort(candidates);
  // A candidate is taken only if neither TP is paired yet, so each TP pairs at most once and the
  // nearest pairs claim TPs first.
  for (const auto& [distance, rate, old_index, new_index] : candidates) {
    if (pairing.toNew[static_cast<std::size_t>(old_index)] >= 0 ||
        pairing.toOld[static_cast<std::size_t>(new_index)] >= 0) {
      continue;
    }
    Pair(pairing, old_index, new_index);
  }
  return pairing;
}

LineupPairing PairLineups(const LineupItems& old_items, const LineupItems& new_items) {
  LineupPairing pairing;
  pairing.satellites = PairSatellites(old_items, new_items);
  // Transponders need the satellite map and services need the TP pairing, so these steps must keep
  // this order.
  pairing.transponders =
      PairTransponders(old_items.transponders, new_items.transponders, pairing.satellites.toNew);
  pairing.services = PairServices(old_items, new_items, pairing.transponders);
  return pairing;
}

}  // namespace kestravin
