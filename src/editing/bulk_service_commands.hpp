// The commands that change many services at once: the same dialog values on every selected
// service, favourite groups added and taken away, services handed to another transponder.
// Each is one undo step and keeps the services' order numbers.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editing/service_form.hpp"
#include "listing/service_list.hpp"

namespace kestravin {

// What stopped a change of many services: the 0-based row and its form's refusal.
struct RowRefusal {
  int row = -1;
  FormMessage message;
};

// Opens the service form on every row (0-based shown rows), lets `fill` set what the user
// touched, and writes them only when every form accepts; the first refusal otherwise, with
// nothing written. Rows whose service cannot be found are left out.
std::optional<RowRefusal> SetServiceFields(ChannelDatabase& db, ServiceList& list,
                                           const std::vector<int>& rows,
                                           const std::function<void(ServiceForm&)>& fill);

// Adds the groups of `add` and takes away those of `remove` (bit k: group k + 1), other
// groups staying as each service has them. False when the services have no favourite groups.
bool ChangeFavouriteGroups(ChannelDatabase& db, ServiceList& list, const std::vector<int>& rows,
                           std::uint8_t add, std::uint8_t remove);

// Writes the ids of the transponder item `tp` and of its satellite into the services of the
// rows; they then show in that TP's list with their numbers. False when `tp` is no
// transponder.
bool MoveServicesToTransponder(ChannelDatabase& db, ServiceList& list, const std::vector<int>& rows,
                               ItemId tp);
// Whether rows of the list dropped on the navigator's item go to it: only a TP takes them.
bool TakesDroppedServices(const NavigatorTree& tree, ItemId item);

// Rename in place: the name goes through the service dialog's checks; the refusal, or nothing
// once written.
std::optional<FormMessage> RenameService(ChannelDatabase& db, ServiceList& list, int row,
                                         const std::string& name);

// Delete in a favourite group's list: the services of the rows leave that group and stay in
// the database. How many left it; 0 when the list shows no favourite group.
int RemoveFromFavouriteGroup(ChannelDatabase& db, ServiceList& list, const std::vector<int>& rows);
// What the status bar says after it.
std::string RemovedFromGroupText(int count, int group);

}  // namespace kestravin
