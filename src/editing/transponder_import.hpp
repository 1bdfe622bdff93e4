// Transponders from a satellites.xml list, as receivers' communities publish it:
// <satellites><sat name=… position=…><transponder frequency=… symbol_rate=… polarization=…
// system=…/>…</sat></satellites>, positions in tenths of a degree (negative West), frequencies
// in kHz, symbol rates in S/s, polarizations 0 H, 1 V, 2 L, 3 R, systems 0 DVB-S, 1 DVB-S2.
// Attributes the import does not use, comments and declarations are passed over; a <sat> whose
// position no satellite can have is ignored with a warning, so one odd entry of a long list does
// not cost the rest. Each satellite of the database takes the transponders of the <sat> at its
// orbit through the TP dialog's logic: nearby ones are updated, missing ones added, none deleted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/channel_database.hpp"

namespace kestravin {

struct XmlTransponder {
  std::int64_t frequencyKhz = 0;  // held within +-10^12, like the symbol rate
  std::int64_t symbolRate = 0;    // S/s
  int polarization = 0;           // 0 H, 1 V, 2 L, 3 R; any other is skipped
  int system = 0;                 // 0 DVB-S, 1 DVB-S2; any other is skipped
};

struct XmlSatellite {
  int orbit = 0;  // as "sat_orbit" holds it: 0..1800 East, 3600 - tenths West
  std::vector<XmlTransponder> transponders;
};

struct SatellitesXml {
  std::vector<XmlSatellite> satellites;
  std::vector<std::string> warnings;  // "line N: …; ignored", one per <sat> left out
};

struct TransponderImportResult {
  int added = 0;
  int updated = 0;
  int unchanged = 0;
  int skipped = 0;
  std::vector<std::string> warnings;  // those of the list read
};

// The <sat> elements of the list; nullopt after `error` got the file, the line and the fault.
std::optional<SatellitesXml> ReadSatellitesXml(std::string_view text, const std::string& file,
                                               std::string& error);

// The same, parsed in the buffer itself, whose text it spoils: a long file is held once.
std::optional<SatellitesXml> ReadSatellitesXmlInPlace(std::span<char> buffer,
                                                      const std::string& file, std::string& error);

// Imports into every satellite whose orbit has a <sat>, as one undo step. DVB-S2 transponders
// are skipped unless `dvbs2`.
TransponderImportResult ImportTransponders(ChannelDatabase& db,
                                           const std::vector<XmlSatellite>& satellites, bool dvbs2);

// Reads the file and imports it; nullopt after `error` said why, with nothing changed.
std::optional<TransponderImportResult> ImportTranspondersFile(ChannelDatabase& db,
                                                              const std::string& path, bool dvbs2,
                                                              std::string& error);

// "added A, updated U, unchanged N, skipped S"
std::string TransponderImportSummary(const TransponderImportResult& result);

// The summary with the warnings below it, one a line, as a message box shows them.
std::string TransponderImportReport(const TransponderImportResult& result);

}  // namespace kestravin
