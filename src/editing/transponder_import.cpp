#include "editing/transponder_import.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

#include "editing/navigator_commands.hpp"
#include "editing/transponder_form.hpp"
#include "support/file_io.hpp"

namespace kestravin {
namespace {

// The TP dialog's ranges.
constexpr int kMinMhz = 3000;
constexpr int kMaxMhz = 13450;
constexpr int kMinKsps = 1000;
constexpr int kMaxKsps = 45000;
constexpr int kMaxMatchMhz = 2;

// Line numbers of byte offsets, from one pass over the text.
class Lines {
 public:
  explicit Lines(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') breaks_.push_back(i);
    }
  }
  std::size_t At(std::ptrdiff_t offset) const {
    const auto at = static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0));
    return static_cast<std::size_t>(std::ranges::lower_bound(breaks_, at) - breaks_.begin()) + 1;
  }

 private:
  std::vector<std::size_t> breaks_;
};

struct XmlReader {
  const std::string& file;
  const Lines& lines;
  std::string& error;

  bool Fail(const pugi::xml_node& node, const std::string& what) {
    error = "\"" + file + "\", line " + std::to_string(lines.At(node.offset_debug())) + ": " + what;
    return false;
  }
  // A whole number attribute; `fallback` when it is absent and may be.
  bool Number(const pugi::xml_node& node, const char* name, std::int64_t& value,
              std::optional<std::int64_t> fallback = std::nullopt) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
      if (fallback) {
        value = *fallback;
        return true;
      }
      return Fail(node, std::string("<") + node.name() + "> has no " + name);
    }
    const std::string_view text = attribute.value();
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
      return Fail(node, std::string(name) + "=\"" + std::string(text) + "\" is not a whole number");
    }
    return true;
  }
  bool Transponder(const pugi::xml_node& node, XmlTransponder& tp) {
    std::int64_t polarization = 0;
    std::int64_t system = 0;
    if (!Number(node, "frequency", tp.frequencyKhz) ||
        !Number(node, "symbol_rate", tp.symbolRate) ||
        !Number(node, "polarization", polarization) || !Number(node, "system", system, 0)) {
      return false;
    }
    if (polarization < 0 || polarization > 3) {
      return Fail(node, "polarization=\"" + std::to_string(polarization) +
                            "\" is none of 0 (H), 1 (V), 2 (L), 3 (R)");
    }
    if (system < 0 || system > 1) {
      return Fail(node,
                  "system=\"" + std::to_string(system) + "\" is neither 0 (DVB-S) nor 1 (DVB-S2)");
    }
    tp.polarization = static_cast<int>(polarization);
    tp.system = static_cast<int>(system);
    return true;
  }
  bool Satellite(const pugi::xml_node& node, XmlSatellite& sat) {
    std::int64_t position = 0;
    if (!Number(node, "position", position)) return false;
    if (position < -1800 || position > 1800) {
      return Fail(node, "position=\"" + std::to_string(position) +
                            "\" is not between -1800 and 1800 tenths of a degree");
    }
    sat.orbit = static_cast<int>(position < 0 ? 3600 + position : position);
    for (const pugi::xml_node& child : node.children("transponder")) {
      XmlTransponder tp;
      if (!Transponder(child, tp)) return false;
      sat.transponders.push_back(tp);
    }
    return true;
  }
};

// kHz to MHz and S/s to kS/s, rounded to the nearest.
int Thousandths(std::int64_t value) {
  const std::int64_t rounded = (value + (value < 0 ? -500 : 500)) / 1000;
  return static_cast<int>(std::clamp<std::int64_t>(rounded, -1, 1'000'000));
}

struct KnownTp {
  ItemId item = kNoItem;
  int frequency = 0;
  int polarization = 0;
  int symbolRate = 0;
  bool matched = false;
};

class SatelliteImport {
 public:
  SatelliteImport(ChannelDatabase& db, ItemId satellite, TransponderImportResult& result)
      : db_(db), satellite_(satellite), result_(result) {
    for (ItemId tp : db.Navigator().Children(satellite)) {
      const int slot = db.Navigator().Data(tp)->slot;
      known_.push_back({tp, Read(slot, "frq"), Read(slot, "pol"), Read(slot, "sym")});
    }
  }

  void Take(const XmlTransponder& entry, bool dvbs2) {
    const int mhz = Thousandths(entry.frequencyKhz);
    const int ksps = Thousandths(entry.symbolRate);
    const int pol = entry.polarization == 0 || entry.polarization == 2 ? 0 : 1;
    if ((entry.system == 1 && !dvbs2) || mhz < kMinMhz || mhz > kMaxMhz || ksps < kMinKsps ||
        ksps > kMaxKsps || !seen_.insert({mhz, pol, ksps}).second) {
      ++result_.skipped;
      return;
    }
    KnownTp* same = Nearest(mhz, pol, ksps);
    if (same != nullptr) {
      same->matched = true;
      if (same->frequency == mhz && same->symbolRate == ksps) {
        ++result_.unchanged;
      } else if (Edit(*same, mhz, ksps)) {
        ++result_.updated;
      } else {
        ++result_.skipped;
      }
      return;
    }
    if (Add(mhz, pol, ksps)) {
      ++result_.added;
    } else {
      ++result_.skipped;
    }
  }

 private:
  int Read(int slot, const char* name) const {
    return db_.ReadNumberByName(NodeKind::Transponder, slot, name).value_or(0);
  }

  // The unmatched TP of the polarisation nearest in frequency, at most 2 MHz away; on equal
  // distance the one with the symbol rate, then the first in the tree.
  KnownTp* Nearest(int mhz, int pol, int ksps) {
    KnownTp* best = nullptr;
    const auto rank = [&](const KnownTp& tp) {
      return std::pair{std::abs(tp.frequency - mhz), tp.symbolRate == ksps ? 0 : 1};
    };
    for (KnownTp& tp : known_) {
      if (tp.matched || tp.polarization != pol || std::abs(tp.frequency - mhz) > kMaxMatchMhz) {
        continue;
      }
      if (best == nullptr || rank(tp) < rank(*best)) best = &tp;
    }
    return best;
  }

  bool Edit(KnownTp& tp, int mhz, int ksps) {
    TransponderForm form(db_, tp.item, EditMode::Edit);
    form.values.frequency = std::to_string(mhz);
    form.values.symbolRate = std::to_string(ksps);
    if (form.Accept() || !form.Write()) return false;
    tp.frequency = mhz;
    tp.symbolRate = ksps;
    return true;
  }

  bool Add(int mhz, int pol, int ksps) {
    TransponderForm form(db_, satellite_, EditMode::Add);
    form.values.frequency = std::to_string(mhz);
    form.values.polarizationRow = RowOfValue(kPolarizations, pol);
    form.values.symbolRate = std::to_string(ksps);
    if (form.Accept() || !form.Write()) return false;
    const ItemId item = AddNavigatorItem(db_, satellite_, form.Item());
    if (item == kNoItem) return false;
    known_.push_back({item, mhz, pol, ksps, true});
    return true;
  }

  ChannelDatabase& db_;
  ItemId satellite_;
  TransponderImportResult& result_;
  std::vector<KnownTp> known_;
  std::set<std::tuple<int, int, int>> seen_;
};

}  // namespace

std::optional<std::vector<XmlSatellite>> ReadSatellitesXml(std::string_view text,
                                                           const std::string& file,
                                                           std::string& error) {
  std::vector<char> copy(text.begin(), text.end());
  return ReadSatellitesXmlInPlace(copy, file, error);
}

std::optional<std::vector<XmlSatellite>> ReadSatellitesXmlInPlace(std::span<char> buffer,
                                                                  const std::string& file,
                                                                  std::string& error) {
  const Lines lines(std::string_view(buffer.data(), buffer.size()));
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer_inplace(buffer.data(), buffer.size());
  if (!parsed) {
    error = "\"" + file + "\", line " + std::to_string(lines.At(parsed.offset)) + ": " +
            parsed.description();
    return std::nullopt;
  }
  const pugi::xml_node root = document.child("satellites");
  if (!root) {
    error = "\"" + file + "\", line 1: there is no <satellites> element";
    return std::nullopt;
  }
  XmlReader reader{file, lines, error};
  std::vector<XmlSatellite> satellites;
  for (const pugi::xml_node& node : root.children("sat")) {
    XmlSatellite sat;
    if (!reader.Satellite(node, sat)) return std::nullopt;
    satellites.push_back(std::move(sat));
  }
  return satellites;
}

TransponderImportResult ImportTransponders(ChannelDatabase& db,
                                           const std::vector<XmlSatellite>& satellites,
                                           bool dvbs2) {
  std::map<int, const XmlSatellite*> by_orbit;
  for (const XmlSatellite& sat : satellites)
    by_orbit.try_emplace(sat.orbit, &sat);
  TransponderImportResult result;
  StepScope step(db, "Import Transponders");
  NavigatorTree& tree = db.Navigator();
  const ItemId root = tree.FindRoot(TreeItemKind::SatelliteRoot);
  if (root == kNoItem) return result;
  for (ItemId satellite : tree.Children(root)) {
    const auto orbit =
        db.ReadNumberByName(NodeKind::Satellite, tree.Data(satellite)->slot, "sat_orbit");
    const auto found = orbit ? by_orbit.find(*orbit) : by_orbit.end();
    if (found == by_orbit.end()) continue;
    SatelliteImport import(db, satellite, result);
    for (const XmlTransponder& entry : found->second->transponders)
      import.Take(entry, dvbs2);
  }
  return result;
}

std::optional<TransponderImportResult> ImportTranspondersFile(ChannelDatabase& db,
                                                              const std::string& path, bool dvbs2,
                                                              std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (const IoResult read = ReadWholeFile(path, bytes); !read) {
    error = "\"" + path + "\": " + read.reason;
    return std::nullopt;
  }
  const auto satellites = ReadSatellitesXmlInPlace(
      std::span(reinterpret_cast<char*>(bytes.data()), bytes.size()), path, error);
  if (!satellites) return std::nullopt;
  return ImportTransponders(db, *satellites, dvbs2);
}

std::string TransponderImportSummary(const TransponderImportResult& result) {
  return "added " + std::to_string(result.added) + ", updated " + std::to_string(result.updated) +
         ", unchanged " + std::to_string(result.unchanged) + ", skipped " +
         std::to_string(result.skipped);
}

}  // namespace kestravin
