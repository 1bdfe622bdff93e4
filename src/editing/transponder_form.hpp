// The logic of the "TP Information" dialog: a transponder's frequency, polarization and
// symbol rate, or a new transponder under a satellite. Its label follows from the values.
#pragma once

#include <optional>
#include <string>

#include "database/channel_database.hpp"
#include "editing/form_input.hpp"

namespace kestravin {

inline constexpr ComboRow kPolarizations[] = {{0, "Horizontal"}, {1, "Vertical"}};

enum TransponderBox { kFrequencyBox, kSymbolRateBox };

struct TransponderValues {
  std::string label;  // "TP Name", never typed
  std::string frequency;
  int polarizationRow = 0;  // -1 for none
  std::string symbolRate;
};

class TransponderForm {
 public:
  // Edit: `item` is the transponder. Add: `item` is the satellite that gets a new one.
  TransponderForm(ChannelDatabase& db, ItemId item, EditMode mode);

  TransponderValues values;

  const TreeItemData& Item() const { return data_; }
  void Reset();
  std::optional<FormMessage> Accept();
  bool Write();

 private:
  // The "TP Name" text up to its "TP", then the part the values give.
  std::string LabelFor(int polarization) const;
  std::optional<std::int32_t> ReadNumber(const char* name) const;
  void WriteField(const char* name, const std::string& text);

  ChannelDatabase& db_;
  ItemId item_;
  EditMode mode_;
  TreeItemData data_;
  std::int32_t frequency_ = 0;
  std::int32_t symbolRate_ = 0;
};

}  // namespace kestravin
