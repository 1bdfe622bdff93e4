/*
 * Reads a satellites XML file with pugixml and merges its transponders into the satellites of the
 * navigator tree. ReadSatellitesXmlInPlace turns each <sat> into an XmlSatellite; a malformed
 * transponder refuses the whole file, while a <sat> without a usable position only draws a
 * warning. Error and warning texts carry line numbers from Lines. ImportTransponders matches file
 * satellites to tree satellites by orbit and hands each entry to a SatelliteImport. That class
 * converts units, skips what the ranges or settings reject, updates the nearest existing
 * transponder or adds one through TransponderForm, and counts each outcome, all within one step.
 */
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
// Largest frequency gap, in MHz, at which an entry still matches an existing transponder.
constexpr int kMaxMatchMhz = 2;

// Line numbers of byte offsets, from one pass over the text.
class Lines {
 public:
  explicit Lines(std::string_view text) {
    // breaks_ holds the offset of each newline in ascending order.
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

// Whole numbers are held within +-10^12, far beyond every range the import takes, so that no
// arithmetic on them can overflow however many digits the file wrote.
constexpr std::int64_t kNumberBound = 1'000'000'000'000;

enum class NumberText { Absent, NotWhole, Whole };

NumberText ReadWhole(const pugi::xml_attribute& attribute, std::int64_t& value) {
  if (!attribute) return NumberText::Absent;
  const std::string_view text = attribute.value();
  const char* last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(text.data(), last, value);
  // from_chars takes no leading '+' or spaces, so such text is NotWhole, as is any text with
  // trailing characters.
  if (text.empty() || end != last) return NumberText::NotWhole;
  // All digits but too large: value is set to the bound of its sign, so "99999999999999999999"
  // reads as 10^12.
  if (ec == std::errc::result_out_of_range) {
    value = text.front() == '-' ? -kNumberBound : kNumberBound;
  } else if (ec != std::errc()) {
    return NumberText::NotWhole;
  }
  // Example: "-2000000000000" fits int64 and is clamped to -10^12.
  value = std::clamp(value, -kNumberBound, kNumberBound);
  return NumberText::Whole;
}

struct XmlReader {
  const std::string& file;
  const Lines& lines;
  std::string& error;
  std::vector<std::string>& warnings;

  std::string Line(const pugi::xml_node& node) const {
    return "line " + std::to_string(lines.At(node.offset_debug()));
  }
  bool Fail(const pugi::xml_node& node, const std::string& what) {
    // Keeps only the last error text and returns false, so callers can return its result.
    error = "\"" + file + "\", " + Line(node) + ": " + what;
    return false;
  }
  void Ignore(const pugi::xml_node& node, const std::string& what) {
    warnings.push_back(Line(node) + ": " + what + "; ignored");
  }
  // A whole number the transponder cannot do without.
  bool Required(const pugi::xml_node& node, const char* name, std::int64_t& value) {
    switch (ReadWhole(node.attribute(name), value)) {
      case NumberText::Absent:
        return Fail(node, std::string("<") + node.name() + "> has no " + name);
      case NumberText::NotWhole:
        return Fail(node, std::string(name) + "=\"" + node.attribute(name).value() +
                              "\" is not a whole number");
      case NumberText::Whole:
        return true;
    }
    // Not reached for the three enumerators.
    return false;
  }
  // Polarizations and systems the receiver has no use for are kept as -1, to be skipped.
  static int Choice(std::int64_t value, int last) {
    // Example: Choice(3, 3) is 3; Choice(4, 3) and Choice(-1, 3) are -1.
    return value >= 0 && value <= last ? static_cast<int>(value) : -1;
  }
  bool Transponder(const pugi::xml_node& node, XmlTransponder& tp) {
    std::int64_t polarization = 0;
    if (!Required(node, "frequency", tp.frequencyKhz) ||
        !Required(node, "symbol_rate", tp.symbolRate) ||
        !Required(node, "polarization", polarization)) {
      return false;
    }
    std::int64_t system = 0;
    // system is optional: absent reads as 0, and text that is not a whole number gives -1.
    const NumberText read = ReadWhole(node.attribute("system"), system);
    tp.polarization = Choice(polarization, 3);
    tp.system = read == NumberText::NotWhole ? -1 : Choice(system, 1);
    return true;
  }
  // False after a refusal; `sat` is left without an orbit when the <sat> is ignored.
  bool Satellite(const pugi::xml_node& node, std::optional<XmlSatellite>& sat) {
    XmlSatellite read;
    // Transponders are read before the position, so a bad transponder refuses the file even in a
    // <sat> that would be ignored.
    for (const pugi::xml_node& child : node.children("transponder")) {
      XmlTransponder tp;
      if (!Transponder(child, tp)) return false;
      read.transponders.push_back(tp);
    }
    const pugi::xml_attribute attribute = node.attribute("position");
    std::int64_t position = 0;
    switch (ReadWhole(attribute, position)) {
      case NumberText::Absent:
        Ignore(node, "<sat> has no position");
        return true;
      case NumberText::NotWhole:
        Ignore(node, std::string("position \"") + attribute.value() + "\" is not a whole number");
        return true;
      case NumberText::Whole:
        break;
    }
    if (position < -1800 || position > 1800) {
      Ignore(node, std::string("position ") + attribute.value() + " is outside -1800..1800");
      return true;
    }
    // West positions wrap to 3600 minus their size: -50 becomes 3550, -1800 becomes 1800.
    read.orbit = static_cast<int>(position < 0 ? 3600 + position : position);
    sat = std::move(read);
    return true;
  }
};

// kHz to MHz and S/s to kS/s, rounded to the nearest.
int Thousandths(std::int64_t value) {
  // Example: 11778500 kHz becomes 11779 MHz and 27499 S/s becomes 27 kS/s. Inputs lie within
  // 10^12, so adding 500 cannot overflow, and the clamp keeps the result an int that still fails
  // the range checks in Take.
  const std::int64_t rounded = (value + (value < 0 ? -500 : 500)) / 1000;
  return static_cast<int>(std::clamp<std::int64_t>(rounded, -1, 1'000'000));
}

struct KnownTp {
  ItemId item = kNoItem;
  int frequency = 0;
  int polarization = 0;
  int symbolRate = 0;
  // Set once a file entry is assigned, so each existing transponder takes at most one entry.
  bool matched = false;
};

class SatelliteImport {
 public:
  SatelliteImport(ChannelDatabase& db, ItemId satellite, TransponderImportResult& result)
      : db_(db), satellite_(satellite), result_(result) {
    // Existing transponders under the satellite, in tree order; a missing frq, pol or sym reads as
    // 0.
    for (ItemId tp : db.Navigator().Children(satellite)) {
      const int slot = db.Navigator().Data(tp)->slot;
      known_.push_back({tp, Read(slot, "frq"), Read(slot, "pol"), Read(slot, "sym")});
    }
  }

  void Take(const XmlTransponder& entry, bool dvbs2) {
    const int mhz = Thousandths(entry.frequencyKhz);
    const int ksps = Thousandths(entry.symbolRate);
    // File polarizations 0 and 2 map to 0, and 1 and 3 map to 1.
    const int pol = entry.polarization == 0 || entry.polarization == 2 ? 0 : 1;
    // Skipped are an unusable polarization or system, DVB-S2 when dvbs2 is false, values outside
    // the ranges, or a repeat of the same MHz, polarization and kS/s. seen_ is tried last, so only
    // entries passing the rest are recorded.
    if (entry.system < 0 || entry.polarization < 0 || (entry.system == 1 && !dvbs2) ||
        mhz < kMinMhz || mhz > kMaxMhz || ksps < kMinKsps || ksps > kMaxKsps ||
        !seen_.insert({mhz, pol, ksps}).second) {
      ++result_.skipped;
      return;
    }
    KnownTp* same = Nearest(mhz, pol, ksps);
    if (same != nullptr) {
      same->matched = true;
      // Same frequency and symbol rate count as unchanged without writing; a failed edit counts as
      // skipped but leaves the transponder matched.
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
    // Pairs compare distance first, then 0 for an equal symbol rate; strict < keeps the earlier of
    // equal ranks. Example: known 11778 at 27500 and 11780 at 22000, entry 11779 at 22000: both
    // are 1 away, and 11780 wins.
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
    // Polarization stays as stored; a refusal from Accept, such as a sibling label clash, or a
    // failed Write makes this false.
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
    // form.Item() now holds the slot, ID and label that Write gave the transponder.
    const ItemId item = AddNavigatorItem(db_, satellite_, form.Item());
    if (item == kNoItem) return false;
    // Stored as matched so later entries cannot match the transponder just added.
    known_.push_back({item, mhz, pol, ksps, true});
    return true;
  }

  ChannelDatabase& db_;
  ItemId satellite_;
  TransponderImportResult& result_;
  std::vector<KnownTp> known_;
  // Kept per satellite, so the same triple under another satellite is not a repeat.
  std::set<std::tuple<int, int, int>> seen_;
};

}  // namespace

std::optional<SatellitesXml> ReadSatellitesXml(std::string_view text, const std::string& file,
                                               std::string& error) {
  // A copy, because the in-place parse rewrites the buffer it is given.
  std::vector<char> copy(text.begin(), text.end());
  return ReadSatellitesXmlInPlace(copy, file, error);
}

std::optional<SatellitesXml> ReadSatellitesXmlInPlace(std::span<char> buffer,
                                                      const std::string& file, std::string& error) {
  // Line breaks are found before parsing, while the buffer still holds the original text.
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
  SatellitesXml list;
  XmlReader reader{file, lines, error, list.warnings};
  for (const pugi::xml_node& node : root.children("sat")) {
    std::optional<XmlSatellite> sat;
    // A refusal ends the whole read with error set; an ignored <sat> adds only its warning.
    if (!reader.Satellite(node, sat)) return std::nullopt;
    if (sat) list.satellites.push_back(std::move(*sat));
  }
  return list;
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
  // Without a satellite root the result stays all zero.
  if (root == kNoItem) return result;
  for (ItemId satellite : tree.Children(root)) {
    const auto orbit =
        db.ReadNumberByName(NodeKind::Satellite, tree.Data(satellite)->slot, "sat_orbit");
    // A tree satellite without sat_orbit, or with no <sat> at its orbit, is left alone.
    const auto found = orbit ? by_orbit.find(*orbit) : by_orbit.end();
    if (found == by_orbit.end()) continue;
    // A fresh SatelliteImport per satellite, so matching and repeats stay within it.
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
  // Parses the file bytes in place, with no second copy.
  const auto list = ReadSatellitesXmlInPlace(
      std::span(reinterpret_cast<char*>(bytes.data()), bytes.size()), path, error);
  if (!list) return std::nullopt;
  TransponderImportResult result = ImportTransponders(db, list->satellites, dvbs2);
  // The warnings come from the read and the counts from the import.
  result.warnings = list->warnings;
  return result;
}

std::string TransponderImportSummary(const TransponderImportResult& result) {
  // Example: "added 2, updated 1, unchanged 5, skipped 0".
  return "added " + std::to_string(result.added) + ", updated " + std::to_string(result.updated) +
         ", unchanged " + std::to_string(result.unchanged) + ", skipped " +
         std::to_string(result.skipped);
}

std::string TransponderImportReport(const TransponderImportResult& result) {
  std::string text = TransponderImportSummary(result);
  for (const std::string& warning : result.warnings)
    text += "\n" + warning;
  return text;
}

}  // namespace kestravin
