// A channel lineup as plain data, and the flash image that holds it: the way demo images and
// benchmark fixtures are made, through the same code that opens and saves images.
#pragma once

#include <string>
#include <vector>

#include "support/prompter.hpp"
#include "template/record_template.hpp"

namespace kestravin {

struct LineupService {
  std::string name;
  int type = 1;  // 1 TV, 0 radio
  int serviceId = 0;
  int videoPid = 0;
  int audioPids[3] = {0, 0, 0};
  int pcrPid = 0;
  int favorites = 0;
  int scramble = 0;
};

struct LineupTransponder {
  int frequency = 0;     // MHz
  int polarization = 0;  // 0 horizontal, 1 vertical
  int symbolRate = 0;    // kS/s
  std::vector<LineupService> services;
};

struct LineupSatellite {
  std::string name;
  int orbit = 0;  // tenths of a degree East, 3600 - tenths for West
  std::vector<LineupTransponder> transponders;
};

// Writes a flash image to `path`: a code chunk, a default-database chunk and a user-database
// chunk (a region of 0x80000 bytes), both databases holding the lineup, every chunk with a
// valid checksum. False with `reason` when it cannot.
bool WriteLineupImage(const RecordTemplate& tmpl, const std::vector<LineupSatellite>& lineup,
                      const std::string& path, Prompter& prompter, std::string* reason);

}  // namespace kestravin
