// The logic of the "Satellite Information" dialog: a satellite's name, LNB, orbital position
// and switching settings, or a new satellite under "Satellite Information".
#pragma once

#include <optional>
#include <string>

#include "database/channel_database.hpp"
#include "editing/form_input.hpp"

namespace kestravin {

inline constexpr int kSatelliteNameLimit = 17;
inline constexpr ComboRow kLnbTypes[] = {{0, "Standard"}, {16, "User"}, {32, "Universal"}};
inline constexpr ComboRow kLnbFrequencies[] = {
    {5150, "5150 MHz"},   {5750, "5750 MHz"},   {5950, "5950 MHz"},   {9750, "9750 MHz"},
    {10000, "10000 MHz"}, {10050, "10050 MHz"}, {10450, "10450 MHz"}, {10600, "10600 MHz"},
    {10700, "10700 MHz"}, {10750, "10750 MHz"}, {11250, "11250 MHz"}, {11300, "11300 MHz"}};
inline constexpr ComboRow kEastWest[] = {{0, "East"}, {1, "West"}};
inline constexpr ComboRow kTone22k[] = {{0, "OFF"}, {1, "ON"}};
inline constexpr ComboRow kVolt12[] = {{0, "0 V"}, {1, "12 V"}};
inline constexpr ComboRow kToneburst[] = {{0, "OFF"}, {1, "A"}, {2, "B"}};
// "Disable", then k/N for the switches of 2, 4, 8 and 16 ports: 31 rows.
ComboTable DiseqcChoices();

enum SatelliteBox { kSatelliteNameBox, kPositionBox, kLongitudeBox };

struct SatelliteValues {
  std::string name;
  int lnbRow = 0;           // rows of the tables above; -1 for none
  int lowRow = -1;          // "First Frequency", always filled
  bool highFilled = false;  // "Second Frequency" holds the frequencies
  bool highEnabled = true;
  int highRow = -1;
  std::string position;
  std::string longitude;  // degrees, "###.#"
  int eastWestRow = 0;
  int diseqcRow = 0;
  int k22Row = 0;
  int v12Row = 0;
  int toneburstRow = 0;
};

// "sat_orbit" in tenths of a degree: East up to 1800, West as 3600 minus the longitude.
struct Longitude {
  double degrees = 0;
  bool west = false;
};
std::optional<Longitude> LongitudeOfOrbit(int orbit);
// Tenths of a degree of a typed longitude, truncated, without the binary fraction's error:
// 19.2 gives 192 and 8.7 gives 87.
int TenthsOf(double degrees);

class SatelliteForm {
 public:
  // Edit: `item` is the satellite. Add: `item` is "Satellite Information", the new
  // satellite's parent.
  SatelliteForm(ChannelDatabase& db, ItemId item, EditMode mode);

  SatelliteValues values;

  // The item as it is to be shown; in Add mode the new item, not yet in the tree.
  const TreeItemData& Item() const { return data_; }
  void Reset();
  void ChooseLnbType(int row);
  std::optional<FormMessage> Accept();
  // Writes the accepted values (allocating the record first in Add mode); false when no
  // record could be had.
  bool Write();

 private:
  void SetDefaults();
  void Load();
  std::optional<std::int32_t> ReadNumber(const char* name) const;
  void WriteField(const char* name, const std::string& text);
  void WriteRow(const char* name, ComboTable table, int row);

  ChannelDatabase& db_;
  ItemId item_;  // kNoItem in Add mode
  EditMode mode_;
  TreeItemData data_;
  std::int32_t position_ = 0;
  double longitude_ = 0;
};

}  // namespace kestravin
