// The demo channel lineup from the bundled CSV files of real satellites, transponders and
// services.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "document/lineup.hpp"

namespace kestravin::cli {

// Reads satellites.csv, transponders.csv and services.csv from `folder`. Services whose
// transponder is not listed get one made from their own row.
std::optional<std::vector<LineupSatellite>> ReadDemoLineup(const std::string& folder,
                                                           std::string* reason);

}  // namespace kestravin::cli
