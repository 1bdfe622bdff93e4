// Which satellites, transponders and services of two lineups are the same: a satellite by its
// orbital position (by name when the template has no "sat_orbit"), a transponder by its
// satellite, polarisation and a frequency within 2 MHz (nearest first), a service by its
// satellite, transponder and Service ID (in list order when several share all three). Keys are
// hashed, so pairing two large lineups takes time in proportion to their size.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "database/channel_database.hpp"

namespace kestravin {

inline constexpr int kPairingMaxMhz = 2;

struct PairingSatellite {
  ItemId item = kNoItem;
  int slot = -1;
  std::string name;
  std::optional<int> orbit;  // as "sat_orbit" holds it
};

struct PairingTransponder {
  ItemId item = kNoItem;
  int slot = -1;
  int satellite = -1;  // index into the satellites
  int frequency = 0;   // MHz
  int polarization = 0;
  int symbolRate = 0;
};

struct PairingService {
  int slot = -1;
  int satellite = -1;    // index into the satellites, -1 when no satellite has its id
  int transponder = -1;  // index into the transponders, -1 when no TP of it has its id
  int serviceId = 0;
};

// A lineup's items in the navigator's order and, for services, in the order "All Services"
// shows them (row k of the list is service k).
struct LineupItems {
  std::vector<PairingSatellite> satellites;
  std::vector<PairingTransponder> transponders;
  std::vector<PairingService> services;
};

// For each item of one side the index of its partner on the other, or -1.
struct Pairing {
  std::vector<int> toNew;  // indexed by the old side
  std::vector<int> toOld;  // indexed by the new side
};

struct LineupPairing {
  Pairing satellites;
  Pairing transponders;
  Pairing services;
};

// Reads the items of an open database, the services in the order "All Services" shows them.
LineupItems ReadLineupItems(ChannelDatabase& db);

LineupPairing PairLineups(const LineupItems& old_items, const LineupItems& new_items);

// Pairs transponders by polarisation and frequency within 2 MHz, nearest first; on equal
// distance the one with the same symbol rate, then the earlier one. Both lists are of one
// satellite (or of satellites already paired; `satellite` fields are compared through
// `satellite_to_new`, which maps old satellite indices to new ones).
Pairing PairTransponders(const std::vector<PairingTransponder>& old_tps,
                         const std::vector<PairingTransponder>& new_tps,
                         const std::vector<int>& satellite_to_new);

}  // namespace kestravin
