// What is wrong in a channel database, one line a problem, each naming the satellite, TP or
// service it concerns, so that the editor can select it. The check only reads.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database/channel_database.hpp"
#include "listing/service_list.hpp"

namespace kestravin {

enum class ProblemKind {
  MissingSatellite,      // a service's satellite id names no satellite
  MissingTransponder,    // its satellite has no TP with the service's TP id
  ListedTwice,           // two TPs of its satellite carry its TP id
  InNoList,              // its order number places it in no row of "All Services"
  DuplicateService,      // the same Service ID on the same TP as a lower-numbered one
  DuplicateTransponder,  // a second TP of a satellite with the same frequency, pol. and rate
  PidOutOfRange,         // a PID outside 0..8191
  OrderNotUnique,        // one order number held by several services
};

struct CheckProblem {
  ProblemKind kind;
  std::string text;
  ItemId item = kNoItem;  // the satellite or TP it concerns
  int slot = -1;          // the service it concerns
  int row = -1;           // that service's 0-based row under "All Services", or -1
};

// How a line names the place of a service from its slot and its 0-based row under "All
// Services" (-1 for none): nothing keeps the check's own words, "row 18" (or "order number N"
// for a service in no row).
using ServicePlace = std::function<std::optional<std::string>(int slot, int all_services_row)>;

std::vector<CheckProblem> CheckDatabase(const ChannelDatabase& db, const ServicePlace& place = {});

// The editor's places: "row N" of the list on screen, else "All Services row N". `list` must
// outlive the check.
ServicePlace PlaceInList(const ServiceList& list);

}  // namespace kestravin
