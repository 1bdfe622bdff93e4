// The service list beside the navigator: the services of the selected node, one row each,
// filtered by service type and formatted through the service layout's column list. A view
// shows the rows and follows the changes through the listener; selecting and scrolling are
// its own business.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/channel_database.hpp"
#include "database/navigator_tree.hpp"
#include "listing/find_column.hpp"
#include "listing/service_columns.hpp"

namespace kestravin {

// Where a row's service comes from: a position in a navigator item's service list.
struct RowReference {
  std::int32_t position = 0;
  ItemId node = kNoItem;
};

struct ServiceRow {
  RowReference ref;
};

enum class ServiceListEvent {
  AboutToReset,  // columns or rows are about to be replaced wholesale
  Reset,
  Changed,        // rows first..last were rewritten in place
  AboutToAppend,  // rows first..last are about to be added at the end
  Appended,
};

struct ServiceListChange {
  ServiceListEvent event;
  int first = -1;
  int last = -1;
};

class ServiceList {
 public:
  using Listener = std::function<void(const ServiceListChange&)>;

  explicit ServiceList(ChannelDatabase& db) : db_(db) {}

  void SetListener(Listener listener) { listener_ = std::move(listener); }

  // Drops every row and builds the columns from the kind's layout.
  void BuildColumns(NodeKind kind);
  // Makes `node` the current node, recomputes its service list (stored back in the item) and
  // refills the rows. A transponder's satellite is `parent_satellite`, or else the parent of
  // the navigator's selection.
  void FillServiceList(ItemId node, ItemId parent_satellite = kNoItem);
  // Selects "All Services" and fills it, as opening a file does; this first fill clears the
  // audio PIDs beyond each service's count and closes the gaps between order numbers.
  void ShowAllServices();
  // Fills the current node again from the database as it is now; no rows once the node is gone.
  void Refill() { FillServiceList(currentNode_, currentParent_); }
  // Rewrites rows from `first_row` on with the services at list positions lo..hi of the node,
  // adding rows past the end.
  void RefreshRows(int lo, int hi, int first_row, ItemId node);
  // 0 radio, 1 TV, 2 both; refills the current node when the filter changes.
  void SetServiceTypeFilter(int value);
  // Shows only the services whose name contains the text, without regard to case (all of
  // them for an empty text); refills the current node when the text changes.
  void SetNameFilter(std::string_view text);
  const std::string& NameFilter() const { return nameFilter_; }

  // Searches the first field column (or the numbers `column` names, where `partial` does not
  // count) from `first_selected_row` (0 when negative) to the last row; the matching row or -1.
  int FindService(std::string_view text, bool partial, int first_selected_row,
                  FindColumn column = FindColumn::ServiceName);
  // Continues after the last match (from row 0 for a new text), wrapping around once.
  int FindNextService(std::string_view text, bool partial);

  const std::vector<ListColumn>& Columns() const { return columns_; }
  const std::vector<ServiceRow>& Rows() const { return rows_; }
  // The cells of a row, read from the database when asked, so that a long list costs only
  // what is shown: the Index text, then one cell per shown field. A field that cannot be read
  // takes no cell, so the cells after it move one column left.
  std::vector<std::string> Cells(int row) const;
  int RowCount() const { return static_cast<int>(rows_.size()); }
  // The services of the current node before the type filter and the Filter box.
  int NodeServiceCount() const { return nodeCount_; }
  // The service slot a row shows, or -1.
  int SlotOf(int row) const;

  ItemId CurrentNode() const { return currentNode_; }
  ItemId CurrentParent() const { return currentParent_; }
  const std::string& FindText() const { return findText_; }
  bool FindPartial() const { return findPartial_; }
  FindColumn FindIn() const { return findColumn_; }
  int FindNextRow() const { return findNextRow_; }

 private:
  struct NodeServices {
    NodeServiceList list;
    int count = 0;
  };

  NodeServices ComputeServices(ItemId node, ItemId parent_satellite);
  NodeServiceList SatelliteServices(ItemId satellite);
  ItemId SatelliteOf(ItemId tp, ItemId parent_satellite) const;
  bool PassesFilter(int slot, int type_column, int name_column) const;
  // The cells after the Index cell; nothing when a shown field has position 0.
  std::optional<std::vector<std::string>> FieldCells(int slot) const;
  // Rows for list positions lo..hi that pass the filter, Index cells left out; `pos_error`
  // tells whether a position-0 field stopped the walk.
  std::vector<ServiceRow> MakeRows(const NodeServiceList& list, int lo, int hi, ItemId node,
                                   bool& pos_error);
  void ReplaceRows(std::vector<ServiceRow> rows);
  int Search(int from, std::string_view text, bool partial) const;
  void Notify(ServiceListEvent event, int first = -1, int last = -1) const;

  ChannelDatabase& db_;
  std::vector<ListColumn> columns_;
  std::vector<ServiceRow> rows_;
  ItemId currentNode_ = kNoItem;
  ItemId currentParent_ = kNoItem;
  int nodeCount_ = 0;
  std::string nameFilter_;  // lower case
  std::string findText_;
  bool findPartial_ = false;
  FindColumn findColumn_ = FindColumn::ServiceName;
  int findNextRow_ = 0;
  Listener listener_;
};

// The status bar's count: "N services", with "(M shown)" when a filter hides some.
std::string ServiceCountText(const ServiceList& list);

}  // namespace kestravin
