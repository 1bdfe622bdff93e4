// Services taken from a second file into the open database. Each goes under the transponder
// of this database that pairs with its own; when none does, that transponder is added to the
// satellite that pairs with the service's satellite, and when none does, the satellite too,
// each from the second file's record (fields by name, names cut to fit; ids and links are this
// database's). A service that pairs with one already here is not copied again.
#pragma once

#include <string>
#include <vector>

#include "database/channel_database.hpp"
#include "listing/service_list.hpp"

namespace kestravin {

struct ServiceCopyResult {
  int copied = 0;
  int alreadyHere = 0;
  int satellitesAdded = 0;
  int transpondersAdded = 0;
  std::vector<int> copies;           // the copied services' slots here, in the second file's order
  std::vector<ItemId> transponders;  // the TPs they joined, each once
};

// Copies the services of `source` at `source_slots` (in the order given) as one undo step;
// they take the order numbers after the last service. With `into` (a TP of `db`) every copy
// goes to that TP instead of the one that pairs with its own.
ServiceCopyResult CopyServices(ChannelDatabase& db, ChannelDatabase& source,
                               const std::vector<int>& source_slots, ItemId into = kNoItem);

// The copies as one block before the 0-based shown row `before` of `list`: they take that
// row's number n and those after it, and the services from n up move up only as far as the
// first free numbers, as Insert Channel does. At the end when `before` shows no service.
ServiceCopyResult CopyServicesBefore(ChannelDatabase& db, const ServiceList& list,
                                     ChannelDatabase& source, const std::vector<int>& source_slots,
                                     int before);

// "copied C, already here H; added S satellites, T transponders"
std::string ServiceCopySummary(const ServiceCopyResult& result);

}  // namespace kestravin
