/*
 * Converts a channel lineup from one record template to another and rebuilds it in a second
 * database. RecordConverter pairs each new field with the same-named old field for each table kind
 * and copies values by the new field's kind, reporting values that do not fit as misfits and
 * shortened text as cuts. ConvertLineup first reads the whole source tree into one flat buffer
 * through LineupReader, stops if any misfit was found, and only then clears the target navigator
 * and builds it through Build. NewServiceNode and ServiceLinks create each service, both here and
 * for AddServiceRecord.
 */
#include "database/lineup_conversion.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <optional>
#include <utility>

#include "support/utf.hpp"
#include "template/field_access.hpp"
#include "template/field_codec.hpp"
#include "template/parse_number.hpp"

namespace kestravin {
namespace {

// Padding bits carry nothing a user would miss.
bool IsSpare(const std::string& name) {
  // A case-insensitive substring test: "Spare3" and "bitSPAREx" both count, and such fields are
  // never reported as dropped.
  std::string lower = name;
  std::ranges::transform(lower, lower.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("spare") != std::string::npos;
}

ValueKind KindOf(const FieldDef& field) {
  return static_cast<ValueKind>(field.valueKind);
}

std::size_t Characters(const std::string& text) {
  // Length in UTF-16 units with no limit, the same unit the room in Text is measured in.
  return Utf8ToUtf16(text, std::numeric_limits<std::size_t>::max()).size();
}

// One field's copy from an old record into a new one; the messages go to lists owned by the
// caller, misfits stopping the conversion and cuts only reported.
struct Copy {
  const FieldDef& from;
  const FieldDef& to;
  const FieldCopy& words;
  std::span<const std::uint8_t> record;
  std::span<std::uint8_t> out;
  bool cut;
  std::vector<std::string>& misfits;
  std::vector<std::string>& cuts;

  void Text() {
    // When the units cannot be copied as they are, the text is decoded and measured.
    if (CopyFittingString(from, record, to, out)) return;  // the units as they are
    const auto text = DecodeField(from, record, 0, false);
    if (!text) return;
    // One 16-bit unit of the field is kept back: a 160-bit field holds 9 characters; a field
    // narrower than 32 bits holds none.
    const std::int64_t room = std::max<std::int64_t>(to.totalWidth / 16 - 1, 0);
    const std::size_t count = Characters(*text);
    if (count > static_cast<std::size_t>(room)) {
      // Without `cut` a misfit is recorded and the field stays zero; with it, the text is encoded
      // anyway and the message quotes what the new field then reads back as.
      if (!cut) {
        misfits.push_back(to.name + " has " + std::to_string(count) +
                          " characters, the new template holds " + std::to_string(room));
        return;
      }
      EncodeField(to, out, *text, 0, false);
      cuts.push_back(to.name + " cut to \"" + DecodeField(to, out, 0, false).value_or("") + "\"");
      return;
    }
    EncodeField(to, out, *text, 0, false);
  }

  void Number() {
    std::int64_t value = 0;
    // A Number source is read word by word; any other source kind is decoded as text and parsed.
    if (KindOf(from) == ValueKind::Number) {
      std::int32_t number = 0;
      if (!words.Read(record, number)) return;
      value = number;
    } else {
      const auto text = DecodeField(from, record, 0, false);
      if (!text) return;
      value = ParseNumber(*text);
    }
    // Only fields narrower than 32 bits are range-checked: with 8 bits, 300 or -1 is a misfit
    // reported as "holds 0..255", and the field stays zero.
    if (to.unitWidth < 32 && (value < 0 || value >= (std::int64_t{1} << to.unitWidth))) {
      misfits.push_back(to.name + " is " + std::to_string(value) + ", the new template holds 0.." +
                        std::to_string((std::int64_t{1} << to.unitWidth) - 1));
      return;
    }
    words.Store(out, static_cast<std::int32_t>(value));
  }

  void Bytes() {
    // Only an Array source is copied; any other kind leaves the field zero.
    if (KindOf(from) != ValueKind::Array) return;
    auto raw = DecodeField(from, record, 0, true);
    if (!raw || raw->empty()) return;
    raw->pop_back();  // the zero the text form ends with
    const auto room = static_cast<std::size_t>(std::max(to.totalWidth / 8, 0));
    const auto past =
        raw->size() > room ? raw->begin() + static_cast<std::ptrdiff_t>(room) : raw->end();
    // Bytes past the room may be zero: 6 bytes whose last two are zero fit a 4-byte field, a
    // nonzero fifth byte does not.
    if (std::any_of(past, raw->end(), [](char c) { return c != 0; })) {
      misfits.push_back(to.name + " has " + std::to_string(raw->size()) +
                        " bytes, the new template holds " + std::to_string(room));
      return;
    }
    EncodeField(to, out, *raw, 0, true);
  }
};

std::string Quoted(const std::optional<std::string>& text) {
  return "\"" + text.value_or("") + "\"";
}

}  // namespace

// Record sizes are cached for every table kind, clamped at 0; a kind missing from either template
// gets no pairs, so its records convert to all zeros.
RecordConverter::RecordConverter(const RecordTemplate& from, const RecordTemplate& to) : to_(to) {
  for (NodeKind kind : kTableKinds) {
    sizes_[KindIndex(kind)] = std::max(to.RecordSize(kind), 0);
    const NodeLayout* old_layout = from.Layout(kind);
    const NodeLayout* new_layout = to.Layout(kind);
    if (old_layout == nullptr || new_layout == nullptr) continue;
    auto& pairs = pairs_[KindIndex(kind)];
    for (const FieldDef& field : new_layout->fields) {
      const int index = FindField(from, kind, FieldList::Declarations, field.name);
      if (index >= 0) {
        const FieldDef& old_field = old_layout->fields[static_cast<std::size_t>(index)];
        // A Number into an equal or wider Number, from under 32 bits, always fits, so ConvertInto
        // copies it directly without any check or message.
        const bool widens = KindOf(old_field) == ValueKind::Number &&
                            KindOf(field) == ValueKind::Number && old_field.unitWidth < 32 &&
                            old_field.unitWidth <= field.unitWidth;
        pairs.push_back({&old_field, &field, FieldCopy(old_field, field), widens});
      }
    }
  }
  // Listed satellites, transponders, then services, each field once.
  for (NodeKind kind : {NodeKind::Satellite, NodeKind::Transponder, NodeKind::Service}) {
    const NodeLayout* old_layout = from.Layout(kind);
    if (old_layout == nullptr) continue;
    for (const FieldDef& field : old_layout->fields) {
      if (IsSpare(field.name) || FindField(to, kind, FieldList::Declarations, field.name) >= 0) {
        continue;
      }
      const std::string entry = field.name + " (" + KindWord(kind) + ")";
      if (std::ranges::find(dropped_, entry) == dropped_.end()) dropped_.push_back(entry);
    }
  }
}

std::vector<std::uint8_t> RecordConverter::Convert(NodeKind kind,
                                                   std::span<const std::uint8_t> record, bool cut,
                                                   std::vector<std::string>& misfits,
                                                   std::vector<std::string>& cuts) const {
  // Starts zeroed, so a new field with no old counterpart stays zero.
  std::vector<std::uint8_t> out(RecordSize(kind), 0);
  ConvertInto(kind, record, out, cut, misfits, cuts);
  return out;
}

std::size_t RecordConverter::RecordSize(NodeKind kind) const {
  // Table kinds use the sizes cached in the constructor; any other kind asks the template, and a
  // negative size counts as 0.
  const int size =
      std::ranges::count(kTableKinds, kind) ? sizes_[KindIndex(kind)] : to_.RecordSize(kind);
  return static_cast<std::size_t>(std::max(size, 0));
}

void RecordConverter::ConvertInto(NodeKind kind, std::span<const std::uint8_t> record,
                                  std::span<std::uint8_t> out, bool cut,
                                  std::vector<std::string>& misfits,
                                  std::vector<std::string>& cuts) const {
  // A kind outside the tables leaves `out` untouched.
  if (!std::ranges::count(kTableKinds, kind)) return;
  for (const FieldPair& pair : pairs_[KindIndex(kind)]) {
    if (pair.widens) {
      std::int32_t value = 0;
      if (pair.copy.Read(record, value)) pair.copy.Store(out, value);
      continue;
    }
    Copy copy{*pair.from, *pair.to, pair.copy, record, out, cut, misfits, cuts};
    // Dispatch is on the new field's kind; Text and Number accept any source kind through its text
    // form, Bytes only an Array.
    switch (KindOf(*pair.to)) {
      case ValueKind::String:
        copy.Text();
        break;
      case ValueKind::Number:
        copy.Number();
        break;
      case ValueKind::Array:
        copy.Bytes();
        break;
    }
  }
}

std::string ServiceWords(const ChannelDatabase& db, int slot) {
  // The words in front of a service's messages; an unreadable name shows as "" and a missing SID
  // as 0.
  return "service " + Quoted(db.ReadColumnByName(NodeKind::Service, slot, "Service Name")) +
         " SID " +
         std::to_string(db.ReadNumberByName(NodeKind::Service, slot, "Service ID").value_or(0));
}

std::string SatelliteWords(const ChannelDatabase& db, int slot) {
  return "satellite " + Quoted(db.ReadColumnByName(NodeKind::Satellite, slot, "satname"));
}

std::string TransponderWords(const ChannelDatabase& db, int slot, const std::string& satellite) {
  const auto read = [&](const char* name) {
    return db.ReadNumberByName(NodeKind::Transponder, slot, name).value_or(0);
  };
  // A nonzero pol shows as V, zero as H.
  return "transponder " + std::to_string(read("frq")) + (read("pol") != 0 ? " V " : " H ") +
         std::to_string(read("sym")) + " (" + satellite + ")";
}

namespace {

// The fields that link a service to its TP and satellite, found once for many new services:
// a Number goes word to word, another field as SetNumberIfChanged stores it.
class ServiceLinks {
 public:
  // Looked up once from the database's cached indexes; only a Number column gets a direct copy,
  // and a negative index is skipped in Store.
  explicit ServiceLinks(ChannelDatabase& db) {
    const FieldAccess fields = db.Fields();
    for (std::size_t k = 0; k < kLinks.size(); ++k) {
      columns_[k] = db.CachedIndex(kLinks[k]);
      const FieldDef* field = fields.Field(NodeKind::Service, FieldList::Columns, columns_[k]);
      if (field != nullptr && static_cast<ValueKind>(field->valueKind) == ValueKind::Number) {
        copies_[k].emplace(*field, *field);
      }
    }
  }

  void Store(ChannelDatabase& db, int slot, std::span<std::uint8_t> node,
             const TreeItemData& transponder) const {
    // Same order as kLinks: the TP id, then the satellite id.
    const std::array<std::int32_t, 2> ids = {transponder.tpId, transponder.satelliteId};
    for (std::size_t k = 0; k < kLinks.size(); ++k) {
      // A Number link is written straight into the node's bytes; any other kind goes through the
      // database by slot.
      if (copies_[k]) {
        copies_[k]->Store(node, ids[k]);
      } else if (columns_[k] >= 0) {
        db.SetNumberIfChanged(NodeKind::Service, slot, columns_[k], ids[k]);
      }
    }
  }

 private:
  static constexpr std::array<CachedField, 2> kLinks = {CachedField::ServiceTpId,
                                                        CachedField::ServiceSatelliteId};
  std::array<int, 2> columns_{};
  std::array<std::optional<FieldCopy>, 2> copies_;
};

// A new service node holding the record, its order number and the links to the TP item's TP
// and satellite; its slot, or -1 after "AllocNode for Program failed".
int NewServiceNode(ChannelDatabase& db, const ServiceLinks& links, const TreeItemData& transponder,
                   std::span<const std::uint8_t> record, std::int16_t order) {
  const int slot = db.AllocNode(NodeKind::Service);
  if (slot < 0) {
    db.Messages().ShowMessage("AllocNode for Program failed");
    return -1;
  }
  const auto node = db.RecordBytes(NodeKind::Service, slot);
  std::copy_n(record.begin(), std::min(record.size(), node.size()), node.begin());
  // The order number and links come after the record copy, so they replace whatever the copied
  // record held there.
  db.SetOrder(NodeKind::Service, slot, order);
  links.Store(db, slot, node, transponder);
  return slot;
}

}  // namespace

int AddServiceRecord(ChannelDatabase& db, ItemId transponder, std::span<const std::uint8_t> record,
                     std::int16_t order) {
  const TreeItemData* owner = db.Navigator().Data(transponder);
  // -1 without a message when the item has no data; NewServiceNode reports its own failure.
  if (owner == nullptr) return -1;
  const int satellite_id = owner->satelliteId;
  const int slot = NewServiceNode(db, ServiceLinks(db), *owner, record, order);
  if (slot < 0) return -1;
  // Its order number is the highest of the lists it joins, or the caller puts them in order.
  NavigatorTree& tree = db.Navigator();
  // The new slot joins both the TP's list and its satellite's list.
  for (const ItemId item : {transponder, tree.Data(transponder)->parent}) {
    NodeServiceList& list = tree.Data(item)->services;
    const int valid = ValidServiceCount(list);
    // A satellite whose list was never read takes it from the records, the new one among them.
    if (item != transponder && valid == 0) {
      list = db.ServicesOfSatellite(satellite_id);
    } else {
      // Inserted right after the list's valid entries, ahead of whatever follows them.
      list.insert(list.begin() + valid, slot);
    }
    tree.NotifyChanged(item);
  }
  return slot;
}

namespace {

// The converted lineup: its records one after another in one buffer, each item with the
// place of its record.
struct PlainService {
  std::size_t at = 0;
  std::int16_t order = 0;
};
struct PlainTransponder {
  std::size_t at = 0;
  std::vector<PlainService> services;
};
struct PlainSatellite {
  std::size_t at = 0;
  std::vector<PlainTransponder> transponders;
};
struct PlainLineup {
  std::vector<std::uint8_t> records;
  std::vector<PlainSatellite> satellites;
};

// Used once: Read moves the lineup out, so a second call returns an empty one.
class LineupReader {
 public:
  LineupReader(const RecordConverter& converter, ChannelDatabase& from, bool cut,
               ConversionResult& result)
      : converter_(converter), from_(from), cut_(cut), result_(result) {}

  PlainLineup Read() {
    const NavigatorTree& tree = from_.Navigator();
    const ItemId root = tree.FindRoot(TreeItemKind::SatelliteRoot);
    // No satellite root gives an empty lineup, which Build turns into an empty tree.
    if (root == kNoItem) return std::move(lineup_);
    ClearRoom(tree, root);
    for (const ItemId sat : tree.Children(root)) {
      const int sat_slot = tree.Data(sat)->slot;
      PlainSatellite& satellite = lineup_.satellites.emplace_back();
      satellite.at =
          Convert(NodeKind::Satellite, sat_slot, [&] { return SatelliteWords(from_, sat_slot); });
      for (const ItemId tp : tree.Children(sat)) {
        const TreeItemData& data = *tree.Data(tp);
        PlainTransponder& transponder = satellite.transponders.emplace_back();
        transponder.at = Convert(NodeKind::Transponder, data.slot, [&] {
          return TransponderWords(from_, data.slot, tree.Data(sat)->label);
        });
        // Only each TP's valid entries are converted; ClearRoom counts the same ones.
        const auto valid = static_cast<std::size_t>(ValidServiceCount(data.services));
        transponder.services.reserve(valid);
        for (std::size_t k = 0; k < valid; ++k) {
          const int slot = data.services[k];
          const std::size_t at =
              Convert(NodeKind::Service, slot, [&] { return ServiceWords(from_, slot); });
          transponder.services.push_back(
              {at,
               from_.OrderOf(NodeKind::Service, slot).value_or(static_cast<std::int16_t>(slot))});
        }
      }
    }
    return std::move(lineup_);
  }

 private:
  // Converts one record to the end of the buffer, the item's words (made only when there is
  // something to say) in front of each message; where it starts.
  template <typename Words>
  std::size_t Convert(NodeKind kind, int slot, Words words) {
    // Records are laid end to end in reading order, so each `at` is the sum of the sizes before
    // it.
    const std::size_t at = used_;
    used_ += converter_.RecordSize(kind);
    // Normally ClearRoom already sized the buffer; this only grows it if the counts disagree.
    if (lineup_.records.size() < used_) lineup_.records.resize(used_, 0);  // past ClearRoom's count
    const auto out = std::span(lineup_.records).subspan(at, converter_.RecordSize(kind));
    // Cleared for each record so every message gets its own item's words.
    misfits_.clear();
    cuts_.clear();
    converter_.ConvertInto(kind, from_.RecordBytes(kind, slot), out, cut_, misfits_, cuts_);
    if (misfits_.empty() && cuts_.empty()) return at;
    // The words are built only here, when there is a message to prefix.
    const std::string item = words();
    for (const std::string& text : misfits_)
      result_.misfits.push_back(item + ": " + text);
    for (const std::string& text : cuts_)
      result_.cuts.push_back(item + ": " + text);
    return at;
  }

  // Zeroes the room of every record at once: zeroing each record just before its fields are
  // stored into it made the conversion alone take a tenth to a third longer.
  void ClearRoom(const NavigatorTree& tree, ItemId root) {
    // Walks the tree exactly as Read does, so the total matches the bytes Convert will use.
    std::size_t bytes = 0;
    for (const ItemId sat : tree.Children(root)) {
      bytes += converter_.RecordSize(NodeKind::Satellite);
      for (const ItemId tp : tree.Children(sat)) {
        const auto services = static_cast<std::size_t>(ValidServiceCount(tree.Data(tp)->services));
        bytes += converter_.RecordSize(NodeKind::Transponder) +
                 services * converter_.RecordSize(NodeKind::Service);
      }
    }
    lineup_.records.assign(bytes, 0);
  }

  const RecordConverter& converter_;
  ChannelDatabase& from_;
  bool cut_;
  ConversionResult& result_;
  PlainLineup lineup_;
  std::size_t used_ = 0;
  std::vector<std::string> misfits_;
  std::vector<std::string> cuts_;
};

// A satellite lists its services by order number, as after an open.
void SortByOrder(ChannelDatabase& db, ItemId satellite) {
  // A stable sort: equal order numbers keep their list sequence, and a service without one sorts
  // as 0.
  NodeServiceList list = db.Navigator().Data(satellite)->services;
  std::vector<std::pair<std::int16_t, std::int32_t>> keyed;
  keyed.reserve(list.size());
  for (const std::int32_t slot : list)
    keyed.emplace_back(db.OrderOf(NodeKind::Service, slot).value_or(0), slot);
  std::ranges::stable_sort(keyed, {}, &std::pair<std::int16_t, std::int32_t>::first);
  for (std::size_t k = 0; k < list.size(); ++k)
    list[k] = keyed[k].second;
  db.Navigator().SetServices(satellite, std::move(list));
}

bool Build(ChannelDatabase& to, const RecordConverter& converter, const PlainLineup& lineup,
           ConversionResult& result) {
  // The target navigator is cleared before anything can fail, so a failed build leaves a partial
  // tree, with the result's counts showing how far it got.
  to.ClearNavigator();
  to.EnsureRoots();
  // Found once for every service of the build.
  const ServiceLinks links(to);
  const auto record = [&](NodeKind kind, std::size_t at) {
    return std::span(lineup.records).subspan(at, converter.RecordSize(kind));
  };
  for (const PlainSatellite& sat : lineup.satellites) {
    const ItemId sat_item = to.AddSatelliteNode(record(NodeKind::Satellite, sat.at));
    if (sat_item == kNoItem) return false;
    ++result.satellites;
    for (const PlainTransponder& tp : sat.transponders) {
      const ItemId tp_item = to.AddTransponderNode(sat_item, record(NodeKind::Transponder, tp.at));
      if (tp_item == kNoItem) return false;
      ++result.transponders;
      // The new items' lists hold no free entry: each service goes at their end, and a view
      // hears of the TP's list once it is whole, of the satellite's once it is sorted.
      NavigatorTree& tree = to.Navigator();
      // On an allocation failure the TP keeps the services placed so far, both items are notified,
      // and the satellite is left unsorted.
      bool placed = true;
      for (const PlainService& service : tp.services) {
        const int slot = NewServiceNode(to, links, *tree.Data(tp_item),
                                        record(NodeKind::Service, service.at), service.order);
        if (slot < 0) {
          placed = false;
          break;
        }
        tree.Data(tp_item)->services.push_back(slot);
        tree.Data(sat_item)->services.push_back(slot);
        ++result.services;
      }
      tree.NotifyChanged(tp_item);
      if (!placed) {
        tree.NotifyChanged(sat_item);
        return false;
      }
    }
    // Sorted before the TP labels are renumbered, as after an open.
    SortByOrder(to, sat_item);
    to.Navigator().RenumberTpLabels(sat_item);
  }
  to.RebuildIdMaps();
  to.Navigator().Select(to.Navigator().FindRoot(TreeItemKind::AllServicesRoot));
  // The rebuilt lineup has not been saved, so it counts as modified.
  to.view.modified = true;
  return true;
}

}  // namespace

ConversionResult ConvertLineup(ChannelDatabase& from, ChannelDatabase& to, bool cut) {
  const RecordConverter converter(from.Template(), to.Template());
  ConversionResult result;
  // The dropped fields are reported whether or not the build runs.
  result.dropped = converter.Dropped();
  const PlainLineup lineup = LineupReader(converter, from, cut, result).Read();
  // Any misfit stops here, before the target database is touched; cuts alone do not.
  if (!result.misfits.empty()) return result;
  result.built = Build(to, converter, lineup, result);
  return result;
}

std::string DroppedLine(const std::vector<std::string>& dropped) {
  // Nothing for no drops; otherwise "dropped: " and the entries joined by ", ".
  if (dropped.empty()) return {};
  std::string line = "dropped: ";
  for (std::size_t k = 0; k < dropped.size(); ++k)
    line += (k == 0 ? "" : ", ") + dropped[k];
  return line;
}

}  // namespace kestravin
