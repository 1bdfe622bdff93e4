// The service dialog over several selected services: each box shows the value they share, or
// nothing when they differ (a favourite group every service is in, none is in, or only some
// are in). Only the boxes the user touched are written, to every service; the others keep
// each service's own value.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editing/bulk_service_commands.hpp"

namespace kestravin {

struct SharedServiceValues {
  ServiceValues values;             // a box the services differ in is empty
  std::array<bool, 7> differs{};    // by ServiceBox
  std::uint8_t favouritesAll = 0;   // groups every service is in
  std::uint8_t favouritesSome = 0;  // groups only some of them are in
};

// What the user changed; nothing else is written.
struct ServiceChange {
  std::array<std::optional<std::string>, 7> boxes;  // by ServiceBox
  std::optional<int> typeRow;                       // row of kChannelTypes
  std::optional<int> scrambleRow;                   // row of kScrambleChoices
  std::uint8_t favouritesOn = 0;
  std::uint8_t favouritesOff = 0;
};

class MultiServiceForm {
 public:
  // `rows` are 0-based shown rows.
  MultiServiceForm(ChannelDatabase& db, ServiceList& list, std::vector<int> rows);

  const SharedServiceValues& Shared() const { return shared_; }
  int Count() const { return static_cast<int>(rows_.size()); }
  ServiceChange change;

  // Checks the change on every service and writes it as one step; the first refusal, with
  // nothing written.
  std::optional<RowRefusal> Apply();

 private:
  ChannelDatabase& db_;
  ServiceList& list_;
  std::vector<int> rows_;
  SharedServiceValues shared_;
};

}  // namespace kestravin
