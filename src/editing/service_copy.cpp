/*
 * Copies service records from a second ChannelDatabase, adding the satellite and transponder they
 * need when this database has no paired one. ServiceCopy reads and pairs both lineups once in its
 * constructor. Copy is then called for each source slot in turn, and Finish once at the end, which
 * renumbers the labels under the transponders it added and sets modified. Each copy takes the next
 * order number after this database's highest. CopyServicesBefore then moves that block to a chosen
 * row's number with NumberBlockFrom and re-sorts the lists involved. Once one record finds no
 * room, every later copy is skipped.
 */
#include "editing/service_copy.hpp"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "database/lineup_conversion.hpp"
#include "database/lineup_pairing.hpp"

namespace kestravin {
namespace {

class ServiceCopy {
 public:
  ServiceCopy(ChannelDatabase& db, ChannelDatabase& source, ItemId into)
      : db_(db),
        into_(into),
        source_(source),
        converter_(source.Template(), db.Template()),
        sourceItems_(ReadLineupItems(source)),
        ownItems_(ReadLineupItems(db)),
        pairing_(PairLineups(sourceItems_, ownItems_)) {
    // A slot listed twice keeps its first index.
    for (std::size_t k = 0; k < sourceItems_.services.size(); ++k)
      serviceAt_.try_emplace(sourceItems_.services[k].slot, static_cast<int>(k));
    const bool any = db.Area().tables[KindIndex(NodeKind::Service)].usedCount > 0;
    // nextOrder_ starts one past the highest number in use, or at 0 for an empty service table.
    nextOrder_ = any ? db.FirstFreeOrder().max + 1 : 0;
  }

  void Copy(int source_slot) {
    if (full_) return;  // said once; the rest would fail the same way
    const auto found = serviceAt_.find(source_slot);
    // A slot that is not a service of the source lineup is skipped without being counted.
    if (found == serviceAt_.end()) return;
    const int index = found->second;
    // A service that pairs with one here, or that was copied earlier in this run, counts as
    // already here. Paired services are never added to copied_.
    if (pairing_.services.toNew[static_cast<std::size_t>(index)] >= 0 ||
        !copied_.insert(index).second) {
      ++result_.alreadyHere;
      return;
    }
    const PairingService& service = sourceItems_.services[static_cast<std::size_t>(index)];
    if (into_ == kNoItem && service.transponder < 0) return;  // under no TP: nowhere to go
    const ItemId tp = into_ != kNoItem ? into_ : Transponder(service.transponder);
    // Treated as a lack of room, so every later call returns at once.
    if (tp == kNoItem) {
      full_ = true;
      return;
    }
    // AddServiceRecord takes the order number as a 16-bit value.
    const int slot = AddServiceRecord(db_, tp, Converted(NodeKind::Service, source_slot),
                                      static_cast<std::int16_t>(nextOrder_));
    if (slot < 0) {
      full_ = true;
      return;
    }
    ++nextOrder_;
    ++result_.copied;
    result_.copies.push_back(slot);
    if (std::ranges::find(result_.transponders, tp) == result_.transponders.end()) {
      result_.transponders.push_back(tp);
    }
  }

  ServiceCopyResult Finish() {
    // The copies hold the highest numbers: the lists they joined are still in order.
    for (const auto& [index, tp] : addedTransponders_)
      db_.Navigator().RenumberTpLabels(db_.Navigator().Data(tp)->parent);
    if (result_.copied + result_.satellitesAdded + result_.transpondersAdded > 0) {
      db_.view.modified = true;
    }
    return result_;
  }

 private:
  std::vector<std::uint8_t> Converted(NodeKind kind, int slot) {
    // Convert collects the names of fields that did not fit or were cut, and they are dropped
    // here.
    std::vector<std::string> misfits;
    std::vector<std::string> cuts;
    return converter_.Convert(kind, source_.RecordBytes(kind, slot), true, misfits, cuts);
  }

  ItemId Satellite(int index) {
    // Returns the own item when paired, otherwise the one added earlier in this run, otherwise a
    // new node from the source record. A failed add is not remembered, so a later call tries
    // again.
    const int own = pairing_.satellites.toNew[static_cast<std::size_t>(index)];
    if (own >= 0) return ownItems_.satellites[static_cast<std::size_t>(own)].item;
    if (const auto added = addedSatellites_.find(index); added != addedSatellites_.end()) {
      return added->second;
    }
    const ItemId item = db_.AddSatelliteNode(Converted(
        NodeKind::Satellite, sourceItems_.satellites[static_cast<std::size_t>(index)].slot));
    if (item == kNoItem) return kNoItem;
    ++result_.satellitesAdded;
    addedSatellites_.emplace(index, item);
    return item;
  }

  ItemId Transponder(int index) {
    const int own = pairing_.transponders.toNew[static_cast<std::size_t>(index)];
    if (own >= 0) return ownItems_.transponders[static_cast<std::size_t>(own)].item;
    if (const auto added = addedTransponders_.find(index); added != addedTransponders_.end()) {
      return added->second;
    }
    const PairingTransponder& tp = sourceItems_.transponders[static_cast<std::size_t>(index)];
    // The satellite is found or added first, so a new transponder is given a parent that exists
    // here.
    const ItemId satellite = Satellite(tp.satellite);
    if (satellite == kNoItem) return kNoItem;
    const ItemId item =
        db_.AddTransponderNode(satellite, Converted(NodeKind::Transponder, tp.slot));
    if (item == kNoItem) return kNoItem;
    ++result_.transpondersAdded;
    addedTransponders_.emplace(index, item);
    return item;
  }

  ChannelDatabase& db_;
  ItemId into_;
  ChannelDatabase& source_;
  RecordConverter converter_;
  LineupItems sourceItems_;
  LineupItems ownItems_;
  LineupPairing pairing_;
  std::unordered_map<int, int> serviceAt_;  // source slot -> index
  std::unordered_map<int, ItemId> addedSatellites_;
  std::unordered_map<int, ItemId> addedTransponders_;
  std::unordered_set<int> copied_;  // source indices, each copied once
  int nextOrder_ = 0;
  bool full_ = false;  // a record found no room
  ServiceCopyResult result_;
};

// Gives the copies (holding the highest numbers) n, n+1, ... and moves the run of others
// from n up just past them; false when that would pass the largest number a record holds.
bool NumberBlockFrom(ChannelDatabase& db, const std::vector<int>& copies, int n) {
  const std::unordered_set<int> copied(copies.begin(), copies.end());
  std::vector<std::pair<int, int>> run;  // order, slot of the others numbered n and above
  const int capacity = db.Area().tables[KindIndex(NodeKind::Service)].Capacity();
  for (int slot = 0; slot < capacity; ++slot) {
    const auto order = db.OrderOf(NodeKind::Service, slot);
    if (order && *order >= n && !copied.contains(slot)) run.emplace_back(*order, slot);
  }
  std::ranges::sort(run);
  std::vector<std::pair<int, int>> moves;  // new order, slot
  // next is the first number past the copies' block, so 2 copies and n = 5 give 7. Others numbered
  // 5, 6, 9 and 12 then move 5 to 7 and 6 to 8; 9 is not below next, now 9, so the walk stops and
  // 9 and 12 keep their numbers.
  int next = n + static_cast<int>(copies.size());
  for (const auto& [order, slot] : run) {
    if (order >= next) break;
    moves.emplace_back(next++, slot);
  }
  // Checked before any number is written, so a refusal leaves every order as it was.
  if (next - 1 > std::numeric_limits<std::int16_t>::max()) return false;
  for (const auto& [order, slot] : moves)
    db.SetOrder(NodeKind::Service, slot, static_cast<std::int16_t>(order));
  for (std::size_t k = 0; k < copies.size(); ++k)
    db.SetOrder(NodeKind::Service, copies[k], static_cast<std::int16_t>(n + static_cast<int>(k)));
  return true;
}

}  // namespace

ServiceCopyResult CopyServices(ChannelDatabase& db, ChannelDatabase& source,
                               const std::vector<int>& source_slots, ItemId into) {
  StepScope step(db, "Copy Services");
  ServiceCopy copy(db, source, into);
  for (const int slot : source_slots)
    copy.Copy(slot);
  return copy.Finish();
}

ServiceCopyResult CopyServicesBefore(ChannelDatabase& db, const ServiceList& list,
                                     ChannelDatabase& source, const std::vector<int>& source_slots,
                                     int before) {
  StepScope step(db, "Copy Services");
  // n is read before copying, from the service the chosen row shows. A row outside the list gives
  // -1 and leaves the copies at the end.
  const int at = before >= 0 && before < list.RowCount() ? list.SlotOf(before) : -1;
  const int n = at >= 0 ? db.OrderOf(NodeKind::Service, at).value_or(-1) : -1;
  ServiceCopyResult result = CopyServices(db, source, source_slots);
  // When the block cannot be placed, the copies keep the numbers after the last service.
  if (n < 0 || result.copies.empty() || !NumberBlockFrom(db, result.copies, n)) {
    return result;
  }
  // The lists the copies joined at their ends are put back in number order.
  NavigatorTree& tree = db.Navigator();
  for (const ItemId tp : result.transponders) {
    // The transponder's list and its satellite's list are both re-sorted and redrawn.
    for (const ItemId item : {tp, tree.Data(tp)->parent}) {
      db.SortByOrder(tree.Data(item)->services);
      tree.NotifyChanged(item);
    }
  }
  return result;
}

std::string ServiceCopySummary(const ServiceCopyResult& result) {
  return "copied " + std::to_string(result.copied) + ", already here " +
         std::to_string(result.alreadyHere) + "; added " + std::to_string(result.satellitesAdded) +
         " satellites, " + std::to_string(result.transpondersAdded) + " transponders";
}

}  // namespace kestravin
