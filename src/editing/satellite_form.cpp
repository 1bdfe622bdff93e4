/*
 * Fills the satellite dialog's values from a satellite record or from defaults, checks them, and
 * writes them back as record fields. The constructor takes the tree item's data and calls Reset,
 * which goes to Load in Edit mode and to SetDefaults in Add mode. Accept must succeed before
 * Write, because Write stores position_ and longitude_, which only Accept parses. The values hold
 * list rows: Load maps stored numbers to rows with RowOfValue, and WriteRow maps rows back to
 * numbers. Longitudes travel as tenths of a degree, with West stored as 3600 minus the tenths.
 */
#include "editing/satellite_form.hpp"

#include <array>
#include <cmath>
#include <cstdio>

#include "editing/column_range.hpp"
#include "support/utf.hpp"

namespace kestravin {
namespace {

// Rows of kLnbTypes. Standard has no second frequency and User has a chosen one; every later row
// is treated like Universal.
constexpr int kStandardRow = 0;
constexpr int kUserRow = 1;

// Row values are type * 65536 + (k - 1), with type 1 to 4 for the 2, 4, 8 and 16 port switches, so
// "3/4" is type 2, port 2, value 131074. The labels are built into texts, which is held in the
// same object as the rows.
struct DiseqcTable {
  std::array<std::string, 31> texts;
  std::array<ComboRow, 31> rows{};

  DiseqcTable() {
    texts[0] = "Disable";
    rows[0] = {0, texts[0]};
    std::size_t i = 1;
    // ports doubles with type, so 2 + 4 + 8 + 16 = 30 rows follow Disable.
    for (int type = 1, ports = 2; type <= 4; ++type, ports *= 2) {
      for (int k = 1; k <= ports; ++k, ++i) {
        texts[i] = std::to_string(k) + "/" + std::to_string(ports);
        rows[i] = {type * 65536 + (k - 1), texts[i]};
      }
    }
  }
};

int FrequencyRow(int mhz) {
  return RowOfValue(kLnbFrequencies, mhz);
}

// Formats with one decimal, so 0 becomes "0.0".
std::string DegreesText(double degrees) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", degrees);
  return text;
}

}  // namespace

ComboTable DiseqcChoices() {
  // Built on first use and kept, with its labels, for the rest of the program.
  static const DiseqcTable table;
  return table.rows;
}

// Values 0 to 1800 read as East tenths and 1801 to 3600 as West, so 3300 gives 30.0 West. Anything
// outside 0..3600 gives nothing, which Load reports.
std::optional<Longitude> LongitudeOfOrbit(int orbit) {
  if (orbit < 0 || orbit > 3600) return std::nullopt;
  if (orbit <= 1800) return Longitude{orbit / 10.0, false};
  return Longitude{(3600 - orbit) / 10.0, true};
}

// A product within 1e-6 of a whole number is taken as that number. Any other product is truncated
// toward zero, so 8.75 gives 87.5 and then 87.
int TenthsOf(double degrees) {
  const double tenths = degrees * 10;
  const double nearest = std::round(tenths);
  return static_cast<int>(std::fabs(tenths - nearest) < 1e-6 ? nearest : std::trunc(tenths));
}

// In Add mode item_ is kNoItem and data_ starts as a satellite under `item`. In Edit mode data_ is
// a copy of the item's navigator data, left at its defaults when the item has none.
SatelliteForm::SatelliteForm(ChannelDatabase& db, ItemId item, EditMode mode)
    : db_(db), item_(mode == EditMode::Edit ? item : kNoItem), mode_(mode) {
  if (mode == EditMode::Edit) {
    if (const TreeItemData* data = db.Navigator().Data(item)) data_ = *data;
  } else {
    data_.kind = TreeItemKind::SatelliteItem;
    data_.parent = item;
  }
  Reset();
}

void SatelliteForm::Reset() {
  if (mode_ == EditMode::Edit) {
    Load();
  } else {
    SetDefaults();
  }
}

// Standard gets only 5150 MHz, with no second frequency and its box disabled. User gets 5150 and
// 5750 MHz. Any other row gets the 9750 and 10600 MHz pair.
void SatelliteForm::ChooseLnbType(int row) {
  values.lnbRow = row;
  values.highFilled = row != kStandardRow;
  values.highEnabled = row != kStandardRow;
  if (row == kStandardRow || row == kUserRow) {
    values.lowRow = FrequencyRow(5150);
    values.highRow = row == kUserRow ? FrequencyRow(5750) : -1;
  } else {
    values.lowRow = FrequencyRow(9750);
    values.highRow = FrequencyRow(10600);
  }
}

void SatelliteForm::SetDefaults() {
  values = SatelliteValues{};
  values.name = "New Satellite";
  // Item() shows the new satellite under this name before anything is written.
  data_.label = values.name;
  ChooseLnbType(kStandardRow);
  values.position = "0";
  values.longitude = DegreesText(0);
}

void SatelliteForm::Load() {
  values = SatelliteValues{};
  values.name = data_.label;
  const auto lnb = ReadNumber("lnb_type");
  // A missing lnb_type counts as Standard.
  values.lnbRow = lnb ? RowOfValue(kLnbTypes, *lnb) : kStandardRow;
  const auto low = ReadNumber("lnb_low");
  // A negative row takes neither branch and leaves both frequency rows at -1.
  if (values.lnbRow == kStandardRow) {
    values.lowRow = low ? FrequencyRow(*low) : -1;
    // Standard never reads lnb_high and keeps highFilled false, so Write leaves the stored second
    // frequency as it is.
    values.highEnabled = false;
  } else if (values.lnbRow > 0) {
    values.highFilled = true;
    values.lowRow = low ? FrequencyRow(*low) : -1;
    const auto high = ReadNumber("lnb_high");
    values.highRow = high ? FrequencyRow(*high) : -1;
  }
  // A missing position leaves the box empty.
  if (const auto position = ReadNumber("position")) values.position = std::to_string(*position);
  if (const auto orbit = ReadNumber("sat_orbit")) {
    if (const auto longitude = LongitudeOfOrbit(*orbit)) {
      values.eastWestRow = longitude->west ? 1 : 0;
      values.longitude = DegreesText(longitude->degrees);
    } else {
      db_.Messages().ShowMessage("BUG");
    }
  }
  // Missing fields count as 0. The type keeps 3 bits and the port 4 bits before the lookup, so
  // type 2 with port 2 finds 131074, the "3/4" row.
  const int type = ReadNumber("DiSEqC_type").value_or(0);
  const int port = ReadNumber("DiSEqC_port").value_or(0);
  values.diseqcRow = RowOfValue(DiseqcChoices(), ((type & 7) * 65536) | (port & 15));
  // Each remaining list maps its stored number to a row; a missing field keeps row 0.
  const std::pair<const char*, std::pair<ComboTable, int*>> rows[] = {
      {"k22", {kTone22k, &values.k22Row}},
      {"v12", {kVolt12, &values.v12Row}},
      {"toneburst", {kToneburst, &values.toneburstRow}}};
  for (const auto& [name, choice] : rows) {
    if (const auto value = ReadNumber(name)) *choice.second = RowOfValue(choice.first, *value);
  }
}

// The checks run in order, and the first refusal is returned with the box to focus, or -1 for
// none; nothing returned means accepted. Once both numbers parse, they stay in position_ and
// longitude_ even when a later check refuses.
std::optional<FormMessage> SatelliteForm::Accept() {
  if (auto refusal = ControlCharacterIn(values.name, "Satellite Name")) {
    return FormMessage{std::move(*refusal), kSatelliteNameBox};
  }
  if (Utf8Length(values.name) > static_cast<std::size_t>(kSatelliteNameLimit)) {
    return FormMessage{TooManyCharacters(kSatelliteNameLimit), kSatelliteNameBox};
  }
  const auto position = ReadInteger(values.position);
  if (!position) return FormMessage{std::string(kEnterInteger), kPositionBox};
  const auto longitude = ReadReal(values.longitude);
  if (!longitude) return FormMessage{std::string(kEnterNumber), kLongitudeBox};
  position_ = *position;
  longitude_ = *longitude;

  // This is only reported; the checks go on.
  if (data_.parent == kNoItem) db_.Messages().ShowMessage("nItemFather = NULL");
  if (values.name.empty()) return FormMessage{"Empty satellite name!", -1};
  // item_ is passed so that an edited satellite does not clash with its own label; in Add mode it
  // is kNoItem.
  if (db_.Navigator().SiblingLabelExists(data_.parent, values.name, false, item_)) {
    return FormMessage{"Satellite name existed!", kSatelliteNameBox};
  }
  if (position_ < 0 || position_ > 59) {
    return FormMessage{"Satellite Position: [0,  59]", kPositionBox};
  }
  if (longitude_ < 0.0 || longitude_ > 180.0) {
    return FormMessage{"Satellite Longitude: [0.0,  180.0]", kLongitudeBox};
  }
  // Last, the position must also fit the template's range for the satellite position column.
  return CheckColumnRange(db_.Template(), NodeKind::Satellite, "position", position_,
                          "Satellite Position", kPositionBox);
}

// Fields are written only where the template has them. In Edit mode sat_id is rewritten with the
// id the record already holds.
bool SatelliteForm::Write() {
  StepScope step(db_, mode_ == EditMode::Add ? "Add Satellite" : "Edit Satellite", item_);
  if (mode_ == EditMode::Add) {
    const int slot = db_.AllocNode(NodeKind::Satellite);
    // Nothing has been written when the allocation fails.
    if (slot < 0) {
      db_.Messages().ShowMessage("AllocNode for Satellite failed");
      return false;
    }
    data_.slot = slot;
    data_.satelliteId = db_.AllocateId(NodeKind::Satellite);
  }
  WriteField("sat_id", std::to_string(data_.satelliteId));
  data_.label = values.name;
  // Only an item already in the tree is relabelled; in Add mode data_ carries the label.
  if (item_ != kNoItem) db_.Navigator().SetLabel(item_, values.name);
  WriteField("satname", values.name);
  WriteRow("lnb_type", kLnbTypes, values.lnbRow);
  WriteRow("lnb_low", kLnbFrequencies, values.lowRow);
  if (values.highFilled) WriteRow("lnb_high", kLnbFrequencies, values.highRow);
  WriteField("position", std::to_string(position_));
  const int tenths = TenthsOf(longitude_);
  // 30.0 West is 300 tenths and is stored as 3300, which LongitudeOfOrbit turns back into 30.0
  // West.
  WriteField("sat_orbit", std::to_string(values.eastWestRow == 1 ? 3600 - tenths : tenths));
  const ComboTable diseqc = DiseqcChoices();
  // A row outside the table writes neither DiSEqC field. Otherwise "3/4", valued 131074, writes
  // type 2 and port 2.
  if (values.diseqcRow >= 0 && static_cast<std::size_t>(values.diseqcRow) < diseqc.size()) {
    const std::int32_t d = diseqc[static_cast<std::size_t>(values.diseqcRow)].value;
    WriteField("DiSEqC_type", std::to_string((d / 65536) & 7));
    WriteField("DiSEqC_port", std::to_string(d & 15));
  }
  WriteRow("k22", kTone22k, values.k22Row);
  WriteRow("v12", kVolt12, values.v12Row);
  WriteRow("toneburst", kToneburst, values.toneburstRow);
  return true;
}

std::optional<std::int32_t> SatelliteForm::ReadNumber(const char* name) const {
  // Add mode has no record yet, so every field reads as absent.
  if (mode_ == EditMode::Add) return std::nullopt;
  return db_.ReadNumber(NodeKind::Satellite, data_.slot,
                        FindField(db_.Template(), NodeKind::Satellite, FieldList::Columns, name));
}

void SatelliteForm::WriteField(const char* name, const std::string& text) {
  const int column = FindField(db_.Template(), NodeKind::Satellite, FieldList::Columns, name);
  // A column that the template lacks gives a negative index and is skipped.
  if (column >= 0) db_.SetFieldIfChanged(NodeKind::Satellite, data_.slot, column, text);
}

// A list without a selection leaves its field as it is.
void SatelliteForm::WriteRow(const char* name, ComboTable table, int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= table.size()) return;
  WriteField(name, std::to_string(table[static_cast<std::size_t>(row)].value));
}

}  // namespace kestravin
