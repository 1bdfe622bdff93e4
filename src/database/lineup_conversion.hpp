// A lineup laid out by another template: every field copied by name (letters compared without
// regard to case) when both templates have it, a field only the new one has left as a zeroed
// record has it, a field only the old one has dropped. A value the new field cannot hold (a
// number beyond its bits, a name longer than its characters) is refused, or a name cut to fit
// when the caller asks for it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "database/channel_database.hpp"
#include "template/field_codec.hpp"

namespace kestravin {

class RecordConverter {
 public:
  RecordConverter(const RecordTemplate& from, const RecordTemplate& to);

  // "Provider (service)" for each field only the old template has; spare bits are left out.
  const std::vector<std::string>& Dropped() const { return dropped_; }

  // The record of a table kind laid out by the new template. Each value that does not fit
  // adds "FIELD has 23 characters, the new template holds 17" to `misfits`; with `cut`, a name
  // is cut instead and "FIELD cut to \"TEXT\"" added to `cuts`.
  std::vector<std::uint8_t> Convert(NodeKind kind, std::span<const std::uint8_t> record, bool cut,
                                    std::vector<std::string>& misfits,
                                    std::vector<std::string>& cuts) const;
  // The same into `out`, zeroed and of the new record's size.
  void ConvertInto(NodeKind kind, std::span<const std::uint8_t> record, std::span<std::uint8_t> out,
                   bool cut, std::vector<std::string>& misfits,
                   std::vector<std::string>& cuts) const;
  // The size of a record of the kind laid out by the new template.
  std::size_t RecordSize(NodeKind kind) const;

 private:
  struct FieldPair {
    const FieldDef* from = nullptr;
    const FieldDef* to = nullptr;
    FieldCopy copy;       // between two Numbers, with their words found once
    bool widens = false;  // two Numbers, `to` as wide as `from` or wider: every value fits
  };

  const RecordTemplate& to_;
  std::array<int, 3> sizes_{};  // the new record sizes, by KindIndex of the table kinds
  std::array<std::vector<FieldPair>, 3> pairs_;  // by KindIndex of the table kinds
  std::vector<std::string> dropped_;
};

// How a service, a satellite or a transponder is named in a message: `service "NAME" SID n`,
// `satellite "NAME"`, `transponder 10714 H 22000 ("SATELLITE")`.
std::string ServiceWords(const ChannelDatabase& db, int slot);
std::string SatelliteWords(const ChannelDatabase& db, int slot);
std::string TransponderWords(const ChannelDatabase& db, int slot, const std::string& satellite);

// A service record placed under a transponder item of `db` with the given order number, its
// satellite and TP links set to the item's, at the end of the lists of the TP and its
// satellite. Its slot, or -1 after "AllocNode for Program failed".
int AddServiceRecord(ChannelDatabase& db, ItemId transponder, std::span<const std::uint8_t> record,
                     std::int16_t order);

struct ConversionResult {
  std::vector<std::string> dropped;
  std::vector<std::string> misfits;  // each with its item; none when the lineup was built
  std::vector<std::string> cuts;
  int satellites = 0;
  int transponders = 0;
  int services = 0;
  bool built = false;
};

// Replaces the lineup of `to` (opened with the new template) by the one of `from`: the
// satellites and TPs in tree order, the services with their order numbers. Nothing in `to`
// changes when a value does not fit and `cut` is false.
ConversionResult ConvertLineup(ChannelDatabase& from, ChannelDatabase& to, bool cut);

// "dropped: Provider (service), Factory (service)"; empty when nothing is dropped.
std::string DroppedLine(const std::vector<std::string>& dropped);

}  // namespace kestravin
