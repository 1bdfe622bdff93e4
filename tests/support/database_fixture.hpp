// Channel databases for tests: records made field by field through the sample template, and a
// small database built the way a default database is loaded.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "database/channel_database.hpp"
#include "support/recording_prompter.hpp"

namespace kestravin::testing {

using FieldValues = std::vector<std::pair<std::string, std::string>>;

// A zeroed record of the kind with the named fields (declaration list) set from text.
std::vector<std::uint8_t> MakeRecord(const RecordTemplate& tmpl, NodeKind kind,
                                     const FieldValues& values);

// Parses samples/receiver.h into the template; fails the test when it cannot.
void LoadSampleTemplate(RecordTemplate& tmpl);

struct ServiceSpec {
  std::string name;
  int type = 1;  // 1 TV, 0 radio
  int sid = 0;
  int vpid = 0;
  int apid1 = 0;
  int apid2 = 0;
  int apid3 = 0;
  int pcr = 0;
  int fav = 0;
  int scramble = 0;
  int order = -1;  // the order number stored with the service; -1: its position overall
};

struct TransponderSpec {
  int frq = 0;
  int pol = 0;  // 0 horizontal
  int sym = 0;
  std::vector<ServiceSpec> services;
};

struct SatelliteSpec {
  std::string name;
  int orbit = 0;
  std::vector<TransponderSpec> transponders;
};

// The record of a service, in the layout services have in a default database.
std::vector<std::uint8_t> DefaultServiceRecord(const RecordTemplate& tmpl, const ServiceSpec& s);

// A database with the sample template, an empty area of `capacity` bytes and the given
// satellites, loaded through AddSatelliteNode, AddTransponderNode and AddServiceNode.
class TestDatabase {
 public:
  explicit TestDatabase(const std::vector<SatelliteSpec>& satellites,
                        std::size_t capacity = 0x80000);

  RecordingPrompter prompter;
  ChannelDatabase db{prompter};
};

// A flash image (code, default-database and user-database chunks) whose user database holds
// the lineup as a receiver writes it: satellite i has id i, the TPs are numbered across all
// satellites, services are listed by their order numbers. The default-database chunk holds
// `default_area` zero bytes.
std::vector<std::uint8_t> BuildUserImage(const RecordTemplate& tmpl,
                                         const std::vector<SatelliteSpec>& satellites,
                                         std::size_t region_size = 0x80000,
                                         std::size_t default_area = 0x8000);

// Two satellites: "Astra 19.2E" with two TPs (two services, one radio; one service) and
// "Hotbird 13E" with one TP (two services).
std::vector<SatelliteSpec> SmallLineup();

}  // namespace kestravin::testing
