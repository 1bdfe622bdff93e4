/*
 * Compares two channel databases item by item and writes the differences as lines and a summary.
 * Comparison reads each side's satellites, transponders and services and pairs them with
 * PairLineups. For each kind it then collects added items (new with no old partner), removed items
 * (old with no new partner) and changed items, whose fields are compared through the columns both
 * templates share. Services also get moved entries: the paired services that fall outside one
 * longest run kept in the same relative order. DiffLineList turns the groups into prefixed lines
 * that point back at their entries, and DiffSummary counts them.
 */
#include "listing/lineup_diff.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "database/lineup_pairing.hpp"
#include "listing/cell_format.hpp"
#include "listing/service_columns.hpp"

namespace kestravin {
namespace {

constexpr int kTransponderCellPos = 11;  // derived from the TP, compared through the pairing

// Pairs a satellite or TP field name with the caption the diff prints it under.
struct Caption {
  std::string_view field;
  std::string_view caption;
};

// The dialogs' names for the satellite and TP fields, which have no column names of their own.
constexpr std::array<Caption, 14> kCaptions = {{{"satname", "Satellite Name"},
                                                {"sat_orbit", "Orbit"},
                                                {"lnb_low", "LNB Low"},
                                                {"lnb_high", "LNB High"},
                                                {"lnb_type", "LNB Type"},
                                                {"DiSEqC_type", "DiSEqC Type"},
                                                {"DiSEqC_port", "DiSEqC Port"},
                                                {"k22", "22K"},
                                                {"v12", "12V"},
                                                {"toneburst", "Tone Burst"},
                                                {"position", "Motor Position"},
                                                {"frq", "Frequency"},
                                                {"sym", "Symbol Rate"},
                                                {"pol", "Polarization"}}};

std::string Lower(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// A field name not in the table is printed as it is.
std::string CaptionOf(std::string_view field) {
  for (const Caption& entry : kCaptions) {
    if (entry.field == field) return std::string(entry.caption);
  }
  return std::string(field);
}

// A column both templates have, by name without regard to case.
struct SharedColumn {
  // The name a change is printed under; before and after locate the column in each template.
  std::string caption;
  ListColumn before;
  ListColumn after;
  bool text = false;  // a String field, shown in quotes
};

// Walks the new template's columns and keeps those whose header matches an old column, ignoring
// case, so the shared set follows the new order. A column that only one side has is never
// compared.
std::vector<SharedColumn> SharedColumns(const RecordTemplate& old_tmpl,
                                        const RecordTemplate& new_tmpl, NodeKind kind) {
  std::vector<SharedColumn> shared;
  const std::vector<ListColumn> old_columns = BuildColumns(old_tmpl, kind);
  const NodeLayout* layout = new_tmpl.Layout(kind);
  for (const ListColumn& after : BuildColumns(new_tmpl, kind)) {
    // Columns with no field (column < 0) are left out on both sides, and for services so is the
    // derived transponder cell.
    if (after.column < 0 || (kind == NodeKind::Service && after.pos == kTransponderCellPos)) {
      continue;
    }
    const auto before = std::ranges::find_if(old_columns, [&](const ListColumn& c) {
      return c.column >= 0 && Lower(c.header) == Lower(after.header);
    });
    if (before == old_columns.end()) continue;
    if (kind == NodeKind::Service && before->pos == kTransponderCellPos) continue;
    const FieldDef* field = layout->ColumnField(after.column);
    // Service headers already serve as captions; satellite and TP headers are field names, mapped
    // through kCaptions.
    shared.push_back({kind == NodeKind::Service ? after.header : CaptionOf(after.header), *before,
                      after, field->valueKind == static_cast<int>(ValueKind::String)});
  }
  return shared;
}

struct Side {
  // The database is referenced, not owned, so both databases must outlive the Comparison.
  ChannelDatabase& db;
  LineupItems items;
  bool sameTemplate = false;  // both sides are read through equal templates
};

// Renders one field for both comparison and printing. An unreadable field gives "?" and strings
// are quoted. Service cells appear as the list shows them. For other kinds, pol 0 gives H and any
// other value gives V, and sat_orbit goes through OrbitText.
std::string CellValue(Side& side, NodeKind kind, int slot, const ListColumn& column, bool text) {
  const auto raw = side.db.Fields().ReadColumn(kind, slot, column.column);
  if (!raw) return "?";
  if (text) return "\"" + *raw + "\"";
  if (kind == NodeKind::Service) return FormatCell(side.db, *raw, column.pos);
  const std::string lower = Lower(column.header);
  if (lower == "pol") return *raw == "0" ? "H" : "V";
  if (lower == "sat_orbit") return OrbitText(std::atoi(raw->c_str()));
  return *raw;
}

std::vector<FieldChange> Changes(Side& before, Side& after, NodeKind kind, int old_slot,
                                 int new_slot, const std::vector<SharedColumn>& columns) {
  std::vector<FieldChange> changes;
  // Through one template, equal records have equal fields: most of a lineup is settled here.
  if (before.sameTemplate && std::ranges::equal(before.db.RecordBytes(kind, old_slot),
                                                after.db.RecordBytes(kind, new_slot))) {
    return changes;
  }
  // Otherwise each shared column is compared as rendered, so values that render alike, such as two
  // different nonzero pol values, count as unchanged.
  for (const SharedColumn& c : columns) {
    std::string a = CellValue(before, kind, old_slot, c.before, c.text);
    std::string b = CellValue(after, kind, new_slot, c.after, c.text);
    // Only differing columns are kept, in shared-column order.
    if (a != b) changes.push_back({c.caption, std::move(a), std::move(b)});
  }
  return changes;
}

DiffEntry SatelliteEntry(const Side& side, int index) {
  // index is a position in the side's satellite list, not a database slot.
  const PairingSatellite& sat = side.items.satellites[static_cast<std::size_t>(index)];
  DiffEntry entry;
  entry.name = sat.name;
  if (sat.orbit) entry.orbit = OrbitText(*sat.orbit);
  entry.item = sat.item;
  return entry;
}

void NameTransponder(const Side& side, int index, DiffEntry& entry) {
  // A negative index leaves the entry's TP fields as they were.
  if (index < 0) return;
  const PairingTransponder& tp = side.items.transponders[static_cast<std::size_t>(index)];
  entry.frequency = tp.frequency;
  entry.polarization = tp.polarization == 0 ? 'H' : 'V';
  entry.symbolRate = tp.symbolRate;
  // The satellite named is the TP's own, looked up by its index in the same side's list.
  entry.satellite = side.items.satellites[static_cast<std::size_t>(tp.satellite)].name;
}

DiffEntry TransponderEntry(const Side& side, int index) {
  DiffEntry entry;
  NameTransponder(side, index, entry);
  entry.item = side.items.transponders[static_cast<std::size_t>(index)].item;
  return entry;
}

DiffEntry ServiceEntry(Side& side, int row) {
  const PairingService& service = side.items.services[static_cast<std::size_t>(row)];
  DiffEntry entry;
  // The name is read through the side's own template, so it is found even when the templates
  // differ; an unreadable name gives an empty string.
  const int name_column =
      FindField(side.db.Template(), NodeKind::Service, FieldList::Columns, "Service Name");
  entry.name =
      side.db.Fields().ReadColumn(NodeKind::Service, service.slot, name_column).value_or("");
  entry.serviceId = service.serviceId;
  NameTransponder(side, service.transponder, entry);
  return entry;
}

class Comparison {
 public:
  // Members initialise in declaration order, old_ then new_, so both item lists exist before
  // pairing_ is filled in the body.
  Comparison(ChannelDatabase& old_db, ChannelDatabase& new_db)
      : old_{old_db, ReadLineupItems(old_db)}, new_{new_db, ReadLineupItems(new_db)} {
    pairing_ = PairLineups(old_.items, new_.items);
    old_.sameTemplate = new_.sameTemplate = old_db.Template() == new_db.Template();
  }

  LineupDiff Run() {
    LineupDiff diff;
    CompareSatellites(diff.satellites);
    CompareTransponders(diff.transponders);
    CompareServices(diff.services);
    return diff;
  }

 private:
  void CompareSatellites(DiffGroup& group) {
    const auto columns = SharedColumns(old_.db.Template(), new_.db.Template(), NodeKind::Satellite);
    const Pairing& p = pairing_.satellites;
    // toOld is indexed by new item and holds its old partner or -1; toNew works the other way
    // round.
    for (std::size_t k = 0; k < p.toOld.size(); ++k) {
      const int old_index = p.toOld[k];
      if (old_index < 0) {
        group.added.push_back(SatelliteEntry(new_, static_cast<int>(k)));
        continue;
      }
      auto changes = Changes(old_, new_, NodeKind::Satellite, SatSlot(old_, old_index),
                             SatSlot(new_, static_cast<int>(k)), columns);
      if (changes.empty()) continue;
      // A changed entry takes its name from the old side but carries the new side's tree item.
      DiffEntry entry = SatelliteEntry(old_, old_index);
      entry.item = new_.items.satellites[k].item;
      entry.changes = std::move(changes);
      group.changed.push_back(std::move(entry));
    }
    // A removed satellite has no new item, so it takes the item of the last paired satellite
    // before it in old order, or kNoItem when none comes before.
    ItemId neighbour = kNoItem;
    for (std::size_t k = 0; k < p.toNew.size(); ++k) {
      if (p.toNew[k] >= 0) {
        neighbour = new_.items.satellites[static_cast<std::size_t>(p.toNew[k])].item;
        continue;
      }
      DiffEntry entry = SatelliteEntry(old_, static_cast<int>(k));
      entry.item = neighbour;
      group.removed.push_back(std::move(entry));
    }
  }

  void CompareTransponders(DiffGroup& group) {
    const auto columns =
        SharedColumns(old_.db.Template(), new_.db.Template(), NodeKind::Transponder);
    const Pairing& p = pairing_.transponders;
    for (std::size_t k = 0; k < p.toOld.size(); ++k) {
      const int old_index = p.toOld[k];
      if (old_index < 0) {
        group.added.push_back(TransponderEntry(new_, static_cast<int>(k)));
        continue;
      }
      auto changes = Changes(old_, new_, NodeKind::Transponder, TpSlot(old_, old_index),
                             TpSlot(new_, static_cast<int>(k)), columns);
      if (changes.empty()) continue;
      DiffEntry entry = TransponderEntry(old_, old_index);
      entry.item = new_.items.transponders[k].item;
      entry.changes = std::move(changes);
      group.changed.push_back(std::move(entry));
    }
    for (std::size_t k = 0; k < p.toNew.size(); ++k) {
      if (p.toNew[k] >= 0) continue;
      DiffEntry entry = TransponderEntry(old_, static_cast<int>(k));
      const int sat = old_.items.transponders[k].satellite;
      // A removed TP points at the new item that partners its old satellite, or at kNoItem when
      // that satellite was removed too.
      const int sat_new = pairing_.satellites.toNew[static_cast<std::size_t>(sat)];
      entry.item =
          sat_new < 0 ? kNoItem : new_.items.satellites[static_cast<std::size_t>(sat_new)].item;
      group.removed.push_back(std::move(entry));
    }
  }

  void CompareServices(DiffGroup& group) {
    const auto columns = SharedColumns(old_.db.Template(), new_.db.Template(), NodeKind::Service);
    const Pairing& p = pairing_.services;
    std::vector<int> common;  // new rows of the services both have, in the new order
    for (std::size_t k = 0; k < p.toOld.size(); ++k) {
      const int row = static_cast<int>(k);
      const int old_row = p.toOld[k];
      if (old_row < 0) {
        DiffEntry entry = ServiceEntry(new_, row);
        // Rows shown to the user are counted from 1.
        entry.at = row + 1;
        group.added.push_back(std::move(entry));
        continue;
      }
      common.push_back(row);
      auto changes = Changes(old_, new_, NodeKind::Service, ServiceSlot(old_, old_row),
                             ServiceSlot(new_, row), columns);
      if (changes.empty()) continue;
      DiffEntry entry = ServiceEntry(old_, old_row);
      entry.at = row + 1;
      entry.was = old_row + 1;
      entry.changes = std::move(changes);
      group.changed.push_back(std::move(entry));
    }
    int neighbour = 0;  // the new row of the last common service before, counted from 1
    for (std::size_t k = 0; k < p.toNew.size(); ++k) {
      if (p.toNew[k] >= 0) {
        neighbour = p.toNew[k] + 1;
        continue;
      }
      DiffEntry entry = ServiceEntry(old_, static_cast<int>(k));
      entry.was = static_cast<int>(k) + 1;
      // A removed service that comes before every common one gets position 1. For example, with
      // old A, B, C where only B is kept, at new row 3, A gets 1 and C gets 3.
      entry.at = std::max(neighbour, 1);
      group.removed.push_back(std::move(entry));
    }
    std::vector<int> old_rows;
    old_rows.reserve(common.size());
    // old_rows holds, in new order, each common service's old row; wherever it rises, those
    // services kept their relative order.
    for (int row : common)
      old_rows.push_back(p.toOld[static_cast<std::size_t>(row)]);
    // Each position outside one longest increasing run is reported as moved, with its new and old
    // rows.
    for (int position : MovedPositions(old_rows)) {
      const int row = common[static_cast<std::size_t>(position)];
      DiffEntry entry = ServiceEntry(new_, row);
      entry.at = row + 1;
      entry.was = old_rows[static_cast<std::size_t>(position)] + 1;
      group.moved.push_back(std::move(entry));
    }
  }

  static int SatSlot(const Side& side, int index) {
    return side.items.satellites[static_cast<std::size_t>(index)].slot;
  }
  static int TpSlot(const Side& side, int index) {
    return side.items.transponders[static_cast<std::size_t>(index)].slot;
  }
  static int ServiceSlot(const Side& side, int row) {
    return side.items.services[static_cast<std::size_t>(row)].slot;
  }

  Side old_;
  Side new_;
  LineupPairing pairing_;
};

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// with_rate adds the symbol rate; changed TPs leave it out, as in "11778 V (name)".
std::string TransponderText(const DiffEntry& e, bool with_rate) {
  std::string text = std::to_string(e.frequency) + " " + e.polarization;
  if (with_rate) text += " " + std::to_string(e.symbolRate);
  return text + " (" + e.satellite + ")";
}

std::string SatelliteText(const DiffEntry& e) {
  return "satellite " + Quoted(e.name) + (e.orbit.empty() ? "" : " " + e.orbit);
}

std::string ServiceText(const DiffEntry& e) {
  std::string text = "service " + Quoted(e.name) + " SID " + std::to_string(e.serviceId);
  // A frequency of 0 drops the transponder part.
  if (e.frequency != 0) {
    text += " (" + std::to_string(e.frequency) + " " + e.polarization + ", " + e.satellite + ")";
  }
  return text;
}

std::string ChangesText(const std::vector<FieldChange>& changes) {
  std::string text;
  for (const FieldChange& c : changes) {
    if (!text.empty()) text += "; ";
    text += c.field + " " + c.before + " -> " + c.after;
  }
  return text;
}

// The moved count is added only when asked for, which DiffSummary does for services alone.
std::string Counts(const char* name, const DiffGroup& g, bool moved) {
  std::string text = std::string(name) + ": " + std::to_string(g.added.size()) + " added, " +
                     std::to_string(g.removed.size()) + " removed, " +
                     std::to_string(g.changed.size()) + " changed";
  if (moved) text += ", " + std::to_string(g.moved.size()) + " moved";
  return text;
}

}  // namespace

LineupDiff CompareLineups(ChannelDatabase& old_db, ChannelDatabase& new_db) {
  return Comparison(old_db, new_db).Run();
}

std::vector<int> MovedPositions(const std::vector<int>& old_rows) {
  // Patience sorting: tails[k] is the position ending the best increasing run of length k + 1.
  std::vector<int> tails;
  std::vector<int> before(old_rows.size(), -1);
  for (std::size_t i = 0; i < old_rows.size(); ++i) {
    // The search compares by the old row at each tail position and finds the first tail not below
    // old_rows[i]. An equal value replaces a tail instead of extending it, so the runs are
    // strictly increasing.
    const auto at = std::ranges::lower_bound(tails, old_rows[i], {}, [&](int position) {
      return old_rows[static_cast<std::size_t>(position)];
    });
    // before links each position to the tail it extends, so the run can be rebuilt afterwards.
    if (at != tails.begin()) before[i] = *(at - 1);
    if (at == tails.end()) {
      tails.push_back(static_cast<int>(i));
    } else {
      *at = static_cast<int>(i);
    }
  }
  std::vector<bool> kept(old_rows.size(), false);
  // Walking back from the last tail marks one longest run, and empty input walks nothing. For
  // example, [0, 2, 1, 3] keeps positions 0, 2 and 3 and reports position 1 as moved.
  for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = before[static_cast<std::size_t>(i)]) {
    kept[static_cast<std::size_t>(i)] = true;
  }
  std::vector<int> moved;
  for (std::size_t i = 0; i < old_rows.size(); ++i) {
    if (!kept[i]) moved.push_back(static_cast<int>(i));
  }
  return moved;
}

std::vector<DiffLine> DiffLineList(const LineupDiff& diff) {
  std::vector<DiffLine> lines;
  // Each line keeps a pointer to its entry inside diff, which stays valid only while diff lives
  // unchanged.
  const auto add = [&](DiffItemKind kind, const std::vector<DiffEntry>& entries, auto text) {
    for (const DiffEntry& e : entries)
      lines.push_back({kind, text(e), &e});
  };
  const DiffGroup& sats = diff.satellites;
  const auto satellite = DiffItemKind::Satellite;
  // Lines are grouped by kind: satellites, then transponders, then services. Within each kind they
  // run added, removed, changed, with moved last for services.
  add(satellite, sats.added, [](const DiffEntry& e) { return "+ " + SatelliteText(e); });
  add(satellite, sats.removed, [](const DiffEntry& e) { return "- " + SatelliteText(e); });
  add(satellite, sats.changed,
      [](const DiffEntry& e) { return "~ " + SatelliteText(e) + ": " + ChangesText(e.changes); });
  const DiffGroup& tps = diff.transponders;
  const auto transponder = DiffItemKind::Transponder;
  add(transponder, tps.added,
      [](const DiffEntry& e) { return "+ transponder " + TransponderText(e, true); });
  add(transponder, tps.removed,
      [](const DiffEntry& e) { return "- transponder " + TransponderText(e, true); });
  add(transponder, tps.changed, [](const DiffEntry& e) {
    return "~ transponder " + TransponderText(e, false) + ": " + ChangesText(e.changes);
  });
  const DiffGroup& services = diff.services;
  const auto service = DiffItemKind::Service;
  add(service, services.added,
      [](const DiffEntry& e) { return "+ " + ServiceText(e) + " at " + std::to_string(e.at); });
  add(service, services.removed,
      [](const DiffEntry& e) { return "- " + ServiceText(e) + ", was " + std::to_string(e.was); });
  add(service, services.changed,
      [](const DiffEntry& e) { return "~ " + ServiceText(e) + ": " + ChangesText(e.changes); });
  add(service, services.moved, [](const DiffEntry& e) {
    return "> " + ServiceText(e) + ": " + std::to_string(e.was) + " -> " + std::to_string(e.at);
  });
  return lines;
}

std::vector<std::string> DiffLines(const LineupDiff& diff) {
  std::vector<std::string> lines;
  // Only the texts are kept; the entry pointers go away with the DiffLine list.
  for (DiffLine& line : DiffLineList(diff))
    lines.push_back(std::move(line.text));
  return lines;
}

std::string DiffSummary(const LineupDiff& diff) {
  // Three counts joined by "; ", and only the services part carries a moved count.
  return Counts("satellites", diff.satellites, false) + "; " +
         Counts("transponders", diff.transponders, false) + "; " +
         Counts("services", diff.services, true);
}

std::string OrbitText(int orbit) {
  // Orbits above 1800 are west and are counted back from 3600; the value is printed in tenths with
  // one decimal. So 192 gives "19.2E", 3550 gives "5.0W" and 1800 stays "180.0E".
  const bool west = orbit > 1800;
  const int tenths = west ? 3600 - orbit : orbit;
  char text[32];
  std::snprintf(text, sizeof text, "%d.%d%c", tenths / 10, std::abs(tenths % 10), west ? 'W' : 'E');
  return text;
}

}  // namespace kestravin
