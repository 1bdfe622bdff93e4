/*
 * Commands that act on several selected rows of a service list at once. Each command turns the
 * rows into sorted, distinct service slots with RowSlots and changes the records inside one named
 * undo step. It then redraws just those rows, or refills the whole list when services changed
 * place. Moving services to another TP also recomputes the navigator's cached service lists for
 * every satellite involved.
 */
#include "editing/bulk_service_commands.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "database/favourite_groups.hpp"
#include "database/undo_history.hpp"
#include "editing/service_commands.hpp"

namespace kestravin {
namespace {

// The rows in ascending order without repeats, each with its service slot.
std::vector<std::pair<int, int>> RowSlots(const ServiceList& list, std::vector<int> rows) {
  // Example: rows {5, 2, 5} become {2, 5}; a row with no service slot is then dropped.
  std::ranges::sort(rows);
  // std::unique, not its ranges form: clang's fuzz build cannot use the subrange it returns.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  std::vector<std::pair<int, int>> out;
  for (int row : rows) {
    // A negative slot marks a row with no service, and that row is skipped.
    if (const int slot = list.SlotOf(row); slot >= 0) out.emplace_back(row, slot);
  }
  return out;
}

void RedrawRows(ServiceList& list, const std::vector<std::pair<int, int>>& rows) {
  for (const auto& [row, slot] : rows) {
    const RowReference ref = list.Rows()[static_cast<std::size_t>(row)].ref;
    // Refreshes the one row in place, from its position to the same position, without refilling
    // the list.
    list.RefreshRows(ref.position, ref.position, row, ref.node);
  }
}

// The cached lists of the satellites with these ids and of their TPs, computed anew in one
// walk over the services, so that counts and bold labels follow the services that changed
// hands.
void RelistSatellites(ChannelDatabase& db, const std::set<int>& satellite_ids) {
  NavigatorTree& tree = db.Navigator();
  const ItemId root = tree.FindRoot(TreeItemKind::SatelliteRoot);
  const int sat_field = db.CachedIndex(CachedField::ServiceSatelliteId);
  const int tp_field = db.CachedIndex(CachedField::ServiceTpId);
  // Checked after the indexes are read; with no satellite root there is nothing to relist.
  if (root == kNoItem) return;
  std::map<int, NodeServiceList> by_satellite;
  const SlotTable& table = db.Area().tables[KindIndex(NodeKind::Service)];
  for (int slot = 0; slot < table.Capacity(); ++slot) {
    // Free slots hold no service and are skipped.
    if (table.offsets[static_cast<std::size_t>(slot)] == kFreeSlot) continue;
    const auto sat = db.ReadNumber(NodeKind::Service, slot, sat_field);
    // A service is gathered only when its satellite id reads, is one of the given ids, and its TP
    // id also reads.
    if (sat && satellite_ids.contains(*sat) && db.ReadNumber(NodeKind::Service, slot, tp_field)) {
      by_satellite[*sat].push_back(slot);
    }
  }
  for (ItemId satellite : tree.Children(root)) {
    const TreeItemData* data = tree.Data(satellite);
    if (!satellite_ids.contains(data->satelliteId)) continue;
    // operator[] yields an empty list for a satellite left with no services, so that satellite's
    // cached list is cleared as well.
    NodeServiceList services = std::move(by_satellite[data->satelliteId]);
    db.SortByOrder(services);
    std::unordered_map<int, NodeServiceList> by_tp;
    for (std::int32_t slot : services)
      by_tp[db.ReadNumber(NodeKind::Service, slot, tp_field).value_or(-1)].push_back(slot);
    for (ItemId tp : tree.Children(satellite))
      tree.SetServices(tp, std::move(by_tp[tree.Data(tp)->tpId]));
    tree.SetServices(satellite, std::move(services));
  }
}

}  // namespace

std::optional<RowRefusal> SetServiceFields(ChannelDatabase& db, ServiceList& list,
                                           const std::vector<int>& rows,
                                           const std::function<void(ServiceForm&)>& fill) {
  // Duplicate rows are merged, so each service gets exactly one form.
  const auto targets = RowSlots(list, rows);
  std::vector<ServiceForm> forms;
  forms.reserve(targets.size());
  for (const auto& [row, slot] : targets) {
    const RowReference& ref = list.Rows()[static_cast<std::size_t>(row)].ref;
    ServiceForm& form = forms.emplace_back(db, ref.node, ref.position, ServiceEditMode::Edit);
    fill(form);
    // Every form is filled and checked before any is written. The first refusal returns with its
    // row, and nothing changes.
    if (auto refusal = form.Accept()) return RowRefusal{row, std::move(*refusal)};
  }
  {
    // All writes share one undo step, so a single undo reverts every row.
    StepScope step(db, "Set Channels");
    for (ServiceForm& form : forms)
      form.Write();
  }
  RedrawRows(list, targets);
  return std::nullopt;
}

bool ChangeFavouriteGroups(ChannelDatabase& db, ServiceList& list, const std::vector<int>& rows,
                           std::uint8_t add, std::uint8_t remove) {
  const int column =
      FindField(db.Template(), NodeKind::Service, FieldList::Columns, "Favorite Groups");
  if (column < 0) return false;
  const auto targets = RowSlots(list, rows);
  {
    StepScope step(db, "Favourites");
    for (const auto& [row, slot] : targets) {
      const int groups = db.ReadNumber(NodeKind::Service, slot, column).value_or(0);
      // Example: groups 0b0101 with add 0b0010 and remove 0b0100 give 0b0011, which is 3. The mask
      // keeps the value within eight bits.
      const int wanted = (groups | add) & ~remove & 0xFF;
      // Rows whose value does not change are left alone.
      db.SetFieldIfChanged(NodeKind::Service, slot, column, std::to_string(wanted));
    }
  }
  RedrawRows(list, targets);
  return true;
}

bool MoveServicesToTransponder(ChannelDatabase& db, ServiceList& list, const std::vector<int>& rows,
                               ItemId tp) {
  const TreeItemData* target = db.Navigator().Data(tp);
  if (target == nullptr || target->kind != TreeItemKind::TransponderItem) return false;
  const int tp_field = db.CachedIndex(CachedField::ServiceTpId);
  const int sat_field = db.CachedIndex(CachedField::ServiceSatelliteId);
  if (tp_field < 0 || sat_field < 0) return false;
  const std::string tp_id = std::to_string(target->tpId);
  const std::string sat_id = std::to_string(target->satelliteId);
  // The target satellite is listed even when no service comes from elsewhere. Each source
  // satellite is added as its rows are read.
  std::set<int> satellites = {target->satelliteId};
  {
    StepScope step(db, "Move to Transponder", tp);
    for (const auto& [row, slot] : RowSlots(list, rows)) {
      if (auto from = db.ReadNumber(NodeKind::Service, slot, sat_field)) satellites.insert(*from);
      db.SetFieldIfChanged(NodeKind::Service, slot, tp_field, tp_id);
      db.SetFieldIfChanged(NodeKind::Service, slot, sat_field, sat_id);
    }
    // Runs inside the step, after all fields are set, so the navigator's lists are rebuilt from
    // the final values.
    RelistSatellites(db, satellites);
  }
  // The list is refilled instead of redrawn, since moved services may leave the current list.
  list.Refill();
  return true;
}

std::optional<FormMessage> RenameService(ChannelDatabase& db, ServiceList& list, int row,
                                         const std::string& name) {
  const auto target = EditTarget(list, row);
  if (!target) return std::nullopt;
  ServiceForm form(db, target->owner, target->position, target->mode);
  form.values.name = name;
  // A refused name returns its message, and nothing is written.
  if (auto refusal = form.Accept()) return refusal;
  form.Write();
  ServiceEdited(list, row, *target);
  return std::nullopt;
}

bool TakesDroppedServices(const NavigatorTree& tree, ItemId item) {
  const TreeItemData* data = tree.Data(item);
  // Only TP items accept dropped services.
  return data != nullptr && data->kind == TreeItemKind::TransponderItem;
}

int RemoveFromFavouriteGroup(ChannelDatabase& db, ServiceList& list, const std::vector<int>& rows) {
  const int group = FavouriteGroupOf(db.Navigator(), list.CurrentNode());
  // 0 means the current node is not a favourite group; nothing changes and 0 is returned.
  if (group == 0) return 0;
  const int count = static_cast<int>(RowSlots(list, rows).size());
  // Group numbers start at 1, so group 3 clears bit 0b100.
  ChangeFavouriteGroups(db, list, rows, 0, static_cast<std::uint8_t>(1u << (group - 1)));
  list.Refill();
  return count;
}

std::string RemovedFromGroupText(int count, int group) {
  // Example: count 1 and group 3 give "1 service removed from Group 3, not from the database".
  return std::to_string(count) + (count == 1 ? " service" : " services") + " removed from Group " +
         std::to_string(group) + ", not from the database";
}

}  // namespace kestravin
