// The commands that change services from the service list. They act on list positions taken
// from the rows, keep the order numbers, the links and the cached lists of the navigator in
// step, and set `modified`. The moves return the row to select afterwards, or -1 when
// nothing changed.
#pragma once

#include <optional>
#include <vector>

#include "editing/service_form.hpp"
#include "listing/service_list.hpp"

namespace kestravin {

// Where a service dialog works.
struct ServiceTarget {
  ItemId owner = kNoItem;
  int position = 0;
  ServiceEditMode mode = ServiceEditMode::Edit;
};

// Edit on the selected row; nothing without one.
std::optional<ServiceTarget> EditTarget(const ServiceList& list, int selected_row);
// Insert before the selected row, or Append without one; nothing unless the node is a
// transponder.
std::optional<ServiceTarget> InsertTarget(const ChannelDatabase& db, const ServiceList& list,
                                          int selected_row);
// After the dialog wrote an edited service: redraws its row.
void ServiceEdited(ServiceList& list, int row, const ServiceTarget& target);
// After the dialog made a new service: the lists are rebuilt around it.
void ServiceInserted(ChannelDatabase& db, ServiceList& list, const ServiceTarget& target);
// The row that shows the service slot, or -1 when the list does not show it.
int RowShowing(const ServiceList& list, int slot);

// Deletes the services of the rows; false when a row could not be resolved ("del failed N").
bool DeleteServices(ChannelDatabase& db, ServiceList& list, std::vector<int> rows);
// Deletes the given service slots wherever they are listed, closing the order gaps.
void DeleteServiceSlots(ChannelDatabase& db, ServiceList& list, const std::vector<int>& slots);
int MoveServiceUp(ChannelDatabase& db, ServiceList& list, int row);
int MoveServiceDown(ChannelDatabase& db, ServiceList& list, int row);
// `entered` is the 1-based row the user typed into "Enter another index".
int MoveServiceTo(ChannelDatabase& db, ServiceList& list, int row, int entered);
int SwitchServices(ChannelDatabase& db, ServiceList& list, int row, int entered);

}  // namespace kestravin
