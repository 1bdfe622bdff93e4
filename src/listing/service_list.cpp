/*
 * Holds the service list's rows as positions in a navigator item's service list rather than as
 * cells: FillServiceList computes the node's slots, MakeRows keeps those passing the filters, and
 * Cells reads the fields only when a view asks. Each replacement of rows or columns is bracketed
 * by about-to and done events to the listener. The current node and parent are remembered so
 * filter changes and Refill rebuild the same list, and the find state records where the next
 * search starts.
 */
#include "listing/service_list.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

#include "database/favourite_groups.hpp"
#include "listing/cell_format.hpp"

namespace kestravin {
namespace {

constexpr int kBothTypes = 2;
// Only the first 200 bytes of a cell are compared, so text beyond them is never found.
constexpr std::size_t kFindCellBytes = 200;

// Right-aligned in three characters, counting shown rows from 1.
std::string IndexText(int row) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", row + 1);
  return text;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// `lowered` is the searched text in lower case.
bool CellMatches(std::string_view cell, std::string_view lowered, bool partial) {
  const std::string candidate = Lower(cell.substr(0, kFindCellBytes));
  // A partial search finds the text anywhere, so an empty text matches every row; otherwise the
  // whole lowered cell must equal it.
  return partial ? candidate.find(lowered) != std::string::npos : candidate == lowered;
}

}  // namespace

void ServiceList::BuildColumns(NodeKind kind) {
  Notify(ServiceListEvent::AboutToReset);
  rows_.clear();
  columns_ = kestravin::BuildColumns(db_.Template(), kind);
  Notify(ServiceListEvent::Reset);
}

void ServiceList::FillServiceList(ItemId node, ItemId parent_satellite) {
  const bool exists = db_.Navigator().Exists(node);
  currentNode_ = exists ? node : kNoItem;
  currentParent_ = exists ? parent_satellite : kNoItem;
  std::vector<ServiceRow> rows;
  bool pos_error = false;
  nodeCount_ = 0;
  if (exists) {
    const NodeServices services = ComputeServices(node, parent_satellite);
    nodeCount_ = services.count;
    // For All Services the count is the table's used count, not the list's length; MakeRows still
    // stops at the list's end or its first -1 slot.
    if (services.count > 0) rows = MakeRows(services.list, 0, services.count - 1, node, pos_error);
  }
  ReplaceRows(std::move(rows));
  // Shown after the rows are replaced, so the view keeps the services before the one that stopped
  // the walk.
  if (pos_error) db_.Messages().ShowMessage("pos 0 error!");
}

void ServiceList::ShowAllServices() {
  const ItemId all = db_.Navigator().FindRoot(TreeItemKind::AllServicesRoot);
  db_.Navigator().Select(all);
  FillServiceList(all);
}

void ServiceList::RefreshRows(int lo, int hi, int first_row, ItemId node) {
  const TreeItemData* data = db_.Navigator().Data(node);
  if (data == nullptr) return;
  bool pos_error = false;
  std::vector<ServiceRow> fresh = MakeRows(data->services, lo, hi, node, pos_error);
  const int first = std::clamp(first_row, 0, RowCount());
  // Fresh rows overwrite from first_row and the surplus is appended: with 10 rows, first_row 8 and
  // 5 fresh rows, rows 8 and 9 change and three rows, 10 to 12, are added. Rows past the fresh
  // ones stay as they were.
  const int replaced = std::min(static_cast<int>(fresh.size()), RowCount() - first);
  for (int k = 0; k < replaced; ++k) {
    rows_[static_cast<std::size_t>(first + k)] = fresh[static_cast<std::size_t>(k)];
  }
  if (replaced > 0) Notify(ServiceListEvent::Changed, first, first + replaced - 1);
  const int added = static_cast<int>(fresh.size()) - replaced;
  if (added > 0) {
    const int start = RowCount();
    Notify(ServiceListEvent::AboutToAppend, start, start + added - 1);
    rows_.insert(rows_.end(), fresh.begin() + replaced, fresh.end());
    Notify(ServiceListEvent::Appended, start, start + added - 1);
  }
  if (pos_error) db_.Messages().ShowMessage("pos 0 error!");
}

void ServiceList::SetServiceTypeFilter(int value) {
  if (value == db_.view.serviceTypeFilter) return;
  db_.view.serviceTypeFilter = value;
  // The new filter is kept even when the node is gone; the list is then emptied with an error
  // message.
  if (!db_.Navigator().Exists(currentNode_)) {
    db_.Messages().ShowMessage("error!");
    ReplaceRows({});
    return;
  }
  FillServiceList(currentNode_, currentParent_);
}

void ServiceList::SetNameFilter(std::string_view text) {
  std::string lowered = Lower(text);
  // Compared lowered, so changing only the case of the text refills nothing.
  if (lowered == nameFilter_) return;
  nameFilter_ = std::move(lowered);
  if (db_.Navigator().Exists(currentNode_)) FillServiceList(currentNode_, currentParent_);
}

int ServiceList::FindService(std::string_view text, bool partial, int first_selected_row,
                             FindColumn column) {
  findColumn_ = column;
  findText_ = text;
  findPartial_ = partial;
  // Reset first, so a failed search makes the next FindNextService start at row 0.
  findNextRow_ = 0;
  const int row = Search(std::max(first_selected_row, 0), text, partial);
  if (row >= 0) findNextRow_ = row + 1;
  return row;
}

int ServiceList::FindNextService(std::string_view text, bool partial) {
  int start = findNextRow_;
  findPartial_ = partial;
  if (text != findText_) {
    findText_ = text;
    start = 0;
  }
  int row = Search(start, text, partial);
  // One wrap-around: with matches at rows 3 and 7 and the last at 7, the search from 8 fails and
  // the one from 0 returns 3.
  if (row < 0) {
    findNextRow_ = 0;
    row = Search(0, text, partial);
  }
  if (row >= 0) findNextRow_ = row + 1;
  return row;
}

int ServiceList::SlotOf(int row) const {
  if (row < 0 || row >= RowCount()) return -1;
  const RowReference& ref = rows_[static_cast<std::size_t>(row)].ref;
  const TreeItemData* data = db_.Navigator().Data(ref.node);
  // The position is checked against the item's list as it is now, which may have changed since the
  // row was made.
  if (data == nullptr || ref.position < 0 ||
      static_cast<std::size_t>(ref.position) >= data->services.size()) {
    return -1;
  }
  return data->services[static_cast<std::size_t>(ref.position)];
}

ServiceList::NodeServices ServiceList::ComputeServices(ItemId node, ItemId parent_satellite) {
  NavigatorTree& tree = db_.Navigator();
  const TreeItemData* data = tree.Data(node);
  NodeServices out;
  switch (data->kind) {
    case TreeItemKind::AllServicesRoot:
      out.list = db_.AllServicesByOrder();
      // The used count, not the list's length, is what NodeServiceCount reports for All Services.
      out.count = db_.Area().tables[KindIndex(NodeKind::Service)].usedCount;
      break;
    case TreeItemKind::FavouriteGroup:
      out.list = FavouriteGroupServices(db_, data->group);
      out.count = static_cast<int>(out.list.size());
      break;
    case TreeItemKind::SatelliteItem:
      out.list = db_.ServicesOfSatellite(data->satelliteId);
      out.count = static_cast<int>(out.list.size());
      break;
    case TreeItemKind::TransponderItem: {
      const std::int32_t tp_id = data->tpId;
      const ItemId satellite = SatelliteOf(node, parent_satellite);
      const NodeServiceList of_satellite =
          satellite == kNoItem ? NodeServiceList{} : SatelliteServices(satellite);
      out.list = db_.ServicesOfTransponder(tp_id, of_satellite);
      out.count = static_cast<int>(out.list.size());
      break;
    }
    default:
      // Other kinds keep the list the item already holds, and nothing is stored back.
      return {data->services, static_cast<int>(data->services.size())};
  }
  // The item keeps its list, so the navigator's bold state follows.
  tree.SetServices(node, out.list);
  return out;
}

NodeServiceList ServiceList::SatelliteServices(ItemId satellite) {
  const TreeItemData* data = db_.Navigator().Data(satellite);
  // A satellite already holding valid services is reused; otherwise its list is computed and
  // stored, so its other transponders find it.
  if (ValidServiceCount(data->services) > 0) return data->services;
  NodeServiceList list = db_.ServicesOfSatellite(data->satelliteId);
  db_.Navigator().SetServices(satellite, list);
  return list;
}

ItemId ServiceList::SatelliteOf(ItemId tp, ItemId parent_satellite) const {
  const NavigatorTree& tree = db_.Navigator();
  const auto is_satellite = [&tree](ItemId item) {
    const TreeItemData* data = tree.Data(item);
    return data != nullptr && data->kind == TreeItemKind::SatelliteItem;
  };
  if (is_satellite(parent_satellite)) return parent_satellite;
  const ItemId of_selection = tree.Parent(tree.Selected());
  if (is_satellite(of_selection)) return of_selection;
  // Without a selection the transponder's own satellite serves.
  const ItemId own = tree.Parent(tp);
  return is_satellite(own) ? own : kNoItem;
}

bool ServiceList::PassesFilter(int slot, int type_column, int name_column) const {
  // A slot whose column 0 cannot be read is hidden whatever the filters.
  if (!db_.Fields().ReadColumn(NodeKind::Service, slot, 0)) return false;
  if (!nameFilter_.empty()) {
    const auto name = db_.Fields().ReadColumn(NodeKind::Service, slot, name_column);
    if (!name || Lower(*name).find(nameFilter_) == std::string::npos) return false;
  }
  // With 2 the type is not read; otherwise an unreadable type hides the service.
  if (db_.view.serviceTypeFilter == kBothTypes) return true;
  const auto type = db_.ReadNumber(NodeKind::Service, slot, type_column);
  return type && *type == db_.view.serviceTypeFilter;
}

std::vector<std::string> ServiceList::Cells(int row) const {
  std::vector<std::string> cells = {IndexText(row)};
  const int slot = SlotOf(row);
  if (slot < 0) return cells;
  // FieldCells' first element is its own empty Index placeholder; when it gives nothing, the row
  // shows only its Index.
  if (auto fields = FieldCells(slot)) cells.insert(cells.end(), fields->begin() + 1, fields->end());
  return cells;
}

std::optional<std::vector<std::string>> ServiceList::FieldCells(int slot) const {
  std::vector<std::string> cells(1);  // the Index cell, filled by the caller
  const FieldAccess fields = db_.Fields();
  for (std::size_t c = 1; c < columns_.size(); ++c) {
    const ListColumn& column = columns_[c];
    const auto value = fields.ReadColumn(NodeKind::Service, slot, column.column);
    // An unreadable field is skipped before the position check, so an unreadable position-0 field
    // does not fail the row.
    if (!value) continue;
    if (column.pos == 0) return std::nullopt;
    cells.push_back(FormatCell(db_, *value, column.pos));
  }
  return cells;
}

std::vector<ServiceRow> ServiceList::MakeRows(const NodeServiceList& list, int lo, int hi,
                                              ItemId node, bool& pos_error) {
  const int type_column =
      FindField(db_.Template(), NodeKind::Service, FieldList::Columns, "Service Type");
  const int name_column =
      FindField(db_.Template(), NodeKind::Service, FieldList::Columns, "Service Name");
  // hi is clamped to the list's last position, and below, lo under 0 starts at 0.
  const int end = std::min(hi + 1, static_cast<int>(list.size()));
  // Cells are read when shown; only a column at position 0, an error that stops the fill,
  // needs them read now.
  const bool check_cells = std::ranges::any_of(
      columns_, [](const ListColumn& c) { return c.pos == 0 && c.column >= 0; });
  std::vector<ServiceRow> rows;
  for (int p = std::max(lo, 0); p < end; ++p) {
    const std::int32_t slot = list[static_cast<std::size_t>(p)];
    if (slot == -1) break;
    if (!PassesFilter(slot, type_column, name_column)) continue;
    // The walk stops at the first failing service, keeping the rows made before it.
    if (check_cells && !FieldCells(slot)) {
      pos_error = true;
      break;
    }
    // A row stores the list position, not the slot, so SlotOf reads the slot from the item each
    // time.
    rows.push_back({{p, node}});
  }
  return rows;
}

void ServiceList::ReplaceRows(std::vector<ServiceRow> rows) {
  Notify(ServiceListEvent::AboutToReset);
  rows_ = std::move(rows);
  Notify(ServiceListEvent::Reset);
}

int ServiceList::Search(int from, std::string_view text, bool partial) const {
  // Number columns go through NumberMatch, where partial plays no part; the name search reads cell
  // 1, the first field column.
  if (findColumn_ != FindColumn::ServiceName) {
    const NumberMatch match(db_, findColumn_, text);
    for (int row = from; row < RowCount(); ++row) {
      if (const int slot = SlotOf(row); slot >= 0 && match.Matches(slot)) return row;
    }
    return -1;
  }
  const std::string lowered = Lower(text);
  for (int row = from; row < RowCount(); ++row) {
    const std::vector<std::string> cells = Cells(row);
    const std::string_view cell = cells.size() > 1 ? std::string_view(cells[1]) : "";
    if (CellMatches(cell, lowered, partial)) return row;
  }
  return -1;
}

std::string ServiceCountText(const ServiceList& list) {
  const int total = list.NodeServiceCount();
  std::string text = std::to_string(total) + (total == 1 ? " service" : " services");
  // For 120 services with 45 passing the filters: "120 services (45 shown)".
  if (list.RowCount() != total) text += " (" + std::to_string(list.RowCount()) + " shown)";
  return text;
}

void ServiceList::Notify(ServiceListEvent event, int first, int last) const {
  if (listener_) listener_({event, first, last});
}

}  // namespace kestravin
