// What differs between two lineups: the satellites, transponders and services added, removed
// and changed, and the services moved in the channel order, paired as the lineup pairing pairs
// them. The same result serves `diff`, the check before a burn and the editor's panel.
#pragma once

#include <string>
#include <vector>

#include "database/channel_database.hpp"

namespace kestravin {

struct FieldChange {
  std::string field;  // the column name
  std::string before;
  std::string after;
};

// One satellite, transponder or service that differs, with what names it on a line.
struct DiffEntry {
  std::string name;       // of the satellite or service
  std::string orbit;      // "19.2E"; empty without an orbit
  std::string satellite;  // the name of the TP's satellite
  int frequency = 0;      // of the TP (of the service's TP); 0 when there is none
  char polarization = 'H';
  int symbolRate = 0;
  int serviceId = 0;
  int at = 0;   // row in the new "All Services" (counted from 1); 0 when it has none
  int was = 0;  // row in the old "All Services"
  std::vector<FieldChange> changes;
  // Where the editor shows the entry in the new lineup: the item itself, or for a removed one
  // its nearest neighbour (its satellite, the satellite before it); kNoItem when none.
  ItemId item = kNoItem;
};

struct DiffGroup {
  std::vector<DiffEntry> added;
  std::vector<DiffEntry> removed;
  std::vector<DiffEntry> changed;
  std::vector<DiffEntry> moved;  // services only

  bool Empty() const {
    return added.empty() && removed.empty() && changed.empty() && moved.empty();
  }
};

struct LineupDiff {
  DiffGroup satellites;
  DiffGroup transponders;
  DiffGroup services;

  bool Empty() const { return satellites.Empty() && transponders.Empty() && services.Empty(); }
};

// Both databases are open; neither is changed.
LineupDiff CompareLineups(ChannelDatabase& old_db, ChannelDatabase& new_db);

// The positions (into `old_rows`) of the fewest entries whose removal leaves `old_rows`
// increasing: the services that moved, when `old_rows` holds the old row of each common
// service in the new order. O(n log n).
std::vector<int> MovedPositions(const std::vector<int>& old_rows);

enum class DiffItemKind { Satellite, Transponder, Service };

struct DiffLine {
  DiffItemKind kind = DiffItemKind::Satellite;
  std::string text;                  // "+ satellite \"Amos\" 4.0W"
  const DiffEntry* entry = nullptr;  // in the diff the line was made from
};

// One line a difference: satellites, then transponders, then services; in each group the added,
// the removed, the changed, then the moved.
std::vector<DiffLine> DiffLineList(const LineupDiff& diff);
// The same lines as text.
std::vector<std::string> DiffLines(const LineupDiff& diff);
// "satellites: A added, R removed, C changed; transponders: …; services: …, M moved"
std::string DiffSummary(const LineupDiff& diff);
// "19.2E", "4.0W" for a "sat_orbit" value.
std::string OrbitText(int orbit);

}  // namespace kestravin
