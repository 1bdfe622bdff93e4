/*
 * Builds a satellite lineup from three CSV files. Each file is parsed into rows keyed by their
 * header names, and satellites are indexed by their stored orbit. Transponders are attached to the
 * satellite whose orbit matches their key, and each service is appended to the transponder with
 * the same orbit, frequency, polarization and symbol rate. A service whose transponder key was
 * never seen gets a new transponder made from its own row, but only if its satellite exists;
 * otherwise the service is dropped. Lineup order follows the order of rows in the files.
 */
#include "cli/demo_lineup.hpp"

#include <charconv>
#include <fstream>
#include <map>
#include <tuple>

namespace kestravin::cli {
namespace {

using Row = std::vector<std::string>;

// One CSV record with RFC 4180 quoting; false at the end of the input.
bool ReadRow(std::istream& in, Row& row) {
  // Clearing first lets the caller reuse one Row across calls without keeping fields from the
  // previous record.
  row.clear();
  std::string field;
  bool quoted = false;
  bool any = false;
  // Only an unquoted newline ends the record, so a newline inside quotes stays part of the field.
  for (int c = in.get(); c != EOF; c = in.get()) {
    any = true;
    if (quoted) {
      if (c != '"') {
        field += static_cast<char>(c);
      } else if (in.peek() == '"') {
        field += static_cast<char>(in.get());
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      // A quote can open anywhere in a field; characters already read before it stay in the field.
      quoted = true;
    } else if (c == ',') {
      row.push_back(std::move(field));
      field.clear();
    } else if (c == '\n') {
      break;
    } else if (c != '\r') {
      field += static_cast<char>(c);
    }
  }
  // False only when end of input came before any character, so a blank line still yields a row
  // with one empty field.
  if (!any) return false;
  row.push_back(std::move(field));
  return true;
}

// The rows of a CSV file by column name, without its header line.
std::optional<std::vector<std::map<std::string, std::string>>> ReadCsv(const std::string& path,
                                                                       std::string* reason) {
  std::ifstream in(path);
  Row header;
  if (!in || !ReadRow(in, header)) {
    if (reason != nullptr) *reason = "cannot read \"" + path + "\"";
    return std::nullopt;
  }
  std::vector<std::map<std::string, std::string>> rows;
  for (Row row; ReadRow(in, row);) {
    // A record whose field count differs from the header's is skipped without error; this also
    // drops blank lines unless the header has one column.
    if (row.size() != header.size()) continue;
    std::map<std::string, std::string> named;
    for (std::size_t i = 0; i < row.size(); ++i)
      named[header[i]] = row[i];
    rows.push_back(std::move(named));
  }
  return rows;
}

// Text that does not parse leaves 0, and trailing non-digits are ignored: "12ab" gives 12.
int Number(const std::string& text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The orbit as the receiver stores it: tenths East, 3600 minus tenths West.
int Orbit(const std::map<std::string, std::string>& row) {
  const int tenths = Number(row.at("sat_orbital_position_tenths"));
  // For example, 50 tenths West is stored as 3600 - 50 = 3550.
  return row.at("east_west") == "W" ? 3600 - tenths : tenths;
}

using TpKey = std::tuple<int, int, int, int>;  // orbit, frequency, polarization, symbol rate

TpKey KeyOf(const std::map<std::string, std::string>& row) {
  return {Orbit(row), Number(row.at("frequency_mhz")), row.at("polarisation") == "V" ? 1 : 0,
          Number(row.at("symbol_rate_ksps"))};
}

LineupService ServiceOf(const std::map<std::string, std::string>& row) {
  LineupService s;
  s.name = row.at("name");
  // Any type other than "Radio" becomes 1.
  s.type = row.at("type") == "Radio" ? 0 : 1;
  s.serviceId = Number(row.at("service_id"));
  s.videoPid = Number(row.at("video_pid"));
  s.audioPids[0] = Number(row.at("audio_pid1"));
  s.audioPids[1] = Number(row.at("audio_pid2"));
  s.audioPids[2] = Number(row.at("audio_pid3"));
  s.pcrPid = Number(row.at("pcr_pid"));
  s.scramble = Number(row.at("scrambled"));
  return s;
}

}  // namespace

std::optional<std::vector<LineupSatellite>> ReadDemoLineup(const std::string& folder,
                                                           std::string* reason) {
  // All three files are read before the check, so when several fail, reason holds the message of
  // the last one that failed.
  const auto satellites = ReadCsv(folder + "/satellites.csv", reason);
  const auto transponders = ReadCsv(folder + "/transponders.csv", reason);
  const auto services = ReadCsv(folder + "/services.csv", reason);
  if (!satellites || !transponders || !services) return std::nullopt;

  std::vector<LineupSatellite> lineup;
  std::map<int, std::size_t> by_orbit;
  for (const auto& row : *satellites) {
    const int orbit = Number(row.at("orbital_position_tenths"));
    // If two satellites share an orbit, the map points to the later one, and later transponders
    // attach only to it.
    by_orbit[row.at("east_west") == "W" ? 3600 - orbit : orbit] = lineup.size();
    lineup.push_back({row.at("name"), row.at("east_west") == "W" ? 3600 - orbit : orbit, {}});
  }
  std::map<TpKey, std::pair<std::size_t, std::size_t>> tp_at;  // satellite, transponder
  const auto add_tp = [&](const TpKey& key) -> LineupTransponder* {
    const auto sat = by_orbit.find(std::get<0>(key));
    // A key whose orbit matches no satellite returns nullptr, and the caller then drops that row.
    if (sat == by_orbit.end()) return nullptr;
    auto& tps = lineup[sat->second].transponders;
    // A repeated transponder key adds another transponder, and tp_at then points to the newest
    // copy.
    tp_at[key] = {sat->second, tps.size()};
    tps.push_back({std::get<1>(key), std::get<2>(key), std::get<3>(key), {}});
    // The caller uses this pointer at once, before another push_back into the same vector could
    // move the element.
    return &tps.back();
  };
  for (const auto& row : *transponders)
    add_tp(KeyOf(row));
  for (const auto& row : *services) {
    const TpKey key = KeyOf(row);
    const auto found = tp_at.find(key);
    // Positions are stored instead of pointers because later push_backs can reallocate the
    // transponder vectors.
    LineupTransponder* tp = found != tp_at.end()
                                ? &lineup[found->second.first].transponders[found->second.second]
                                : add_tp(key);
    if (tp != nullptr) tp->services.push_back(ServiceOf(row));
  }
  return lineup;
}

}  // namespace kestravin::cli
