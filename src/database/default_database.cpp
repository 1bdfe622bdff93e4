#include "database/default_database.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/audio_pids.hpp"
#include "image/chunk_header.hpp"
#include "support/byte_order.hpp"
#include "support/byte_reader.hpp"
#include "template/field_codec.hpp"
#include "template/parse_number.hpp"

namespace kestravin {
namespace {

std::array<int, 3> AudioFields(const RecordTemplate& tmpl, NodeKind kind) {
  std::array<int, 3> fields{};
  for (std::size_t k = 0; k < fields.size(); ++k) {
    fields[k] = FindField(tmpl, kind, FieldList::Declarations, kAudioPidNames[k]);
  }
  return fields;
}

// Whether a service's audio PID counts, and the value that stands for it: 0 when it does not.
// A Number field is read without its text.
struct AudioPid {
  bool present = false;
  std::int32_t value = 0;
};
std::optional<AudioPid> ReadAudioPid(const FieldDef& field, std::span<const std::uint8_t> record) {
  if (static_cast<ValueKind>(field.valueKind) == ValueKind::Number) {
    const std::optional<std::int32_t> pid = DecodeNumberField(field, record);
    if (!pid) return std::nullopt;
    return PresentAudioPid(*pid) ? AudioPid{true, *pid} : AudioPid{};
  }
  const std::optional<std::string> text = DecodeField(field, record, 0, true);
  if (!text) return std::nullopt;
  return PresentAudioPid(*text) ? AudioPid{true, ParseNumber(*text)} : AudioPid{};
}

// The same for a Number field, read through its planned copy.
std::optional<AudioPid> ReadAudioPid(const FieldCopy& number,
                                     std::span<const std::uint8_t> record) {
  std::int32_t pid = 0;
  if (!number.Read(record, pid)) return std::nullopt;
  return PresentAudioPid(pid) ? AudioPid{true, pid} : AudioPid{};
}

// Appends to the output area; nothing is written past its end, but what did not fit is
// still counted, so that a database too large for its area can say by how much.
class AreaWriter {
 public:
  explicit AreaWriter(std::span<std::uint8_t> area) : area_(area) {}

  std::size_t Needed() const { return needed_; }
  bool Overflowed() const { return needed_ > area_.size(); }

  // The offset of the number, so that a count can be patched once it is known.
  std::size_t Put16(std::uint16_t value) {
    const std::size_t at = needed_;
    if (Fits(2)) StoreLe16(area_.data() + at, value);
    needed_ += 2;
    return at;
  }
  void Patch16(std::size_t at, int value) {
    if (at <= area_.size() && area_.size() - at >= 2) {
      StoreLe16(area_.data() + at, static_cast<std::uint16_t>(value));
    }
  }
  void Put(std::span<const std::uint8_t> bytes) {
    if (Fits(bytes.size())) {
      std::copy(bytes.begin(), bytes.end(), area_.begin() + static_cast<std::ptrdiff_t>(needed_));
    }
    needed_ += bytes.size();
  }
  // The next n bytes to fill in place, zero as the area was cleared; where they do not fit,
  // `scratch` zeroed, which is counted but never written.
  std::span<std::uint8_t> Next(std::size_t n, std::vector<std::uint8_t>& scratch) {
    std::span<std::uint8_t> room;
    if (Fits(n)) {
      room = area_.subspan(needed_, n);
    } else {
      scratch.assign(n, 0);
      room = scratch;
    }
    needed_ += n;
    return room;
  }

 private:
  bool Fits(std::size_t n) const { return needed_ <= area_.size() && n <= area_.size() - needed_; }

  std::span<std::uint8_t> area_;
  std::size_t needed_ = 0;
};

// Generates the children in order, counting them, until one fails.
template <typename Generate>
bool EachChild(const std::vector<ItemId>& children, Generate generate, int& count) {
  for (ItemId child : children) {
    if (!generate(child)) return false;
    ++count;
  }
  return true;
}

class Generator {
 public:
  Generator(ChannelDatabase& db, std::span<std::uint8_t> area);

  bool Run(ItemId root);
  // The bytes the whole database takes, whether or not they fitted.
  std::size_t Needed() const { return out_.Needed(); }
  bool Overflowed() const { return out_.Overflowed(); }

 private:
  bool GenerateSatInfo(ItemId satellite);
  bool GenerateTpInfo(ItemId transponder);
  bool GenerateProgInfo(const NodeServiceList& services, int& count);
  bool PutRecord(ItemId item, NodeKind kind, std::size_t& count_at);
  // Fills the entry's record into `out`, zero until then.
  bool EntryRecord(int slot, std::span<std::uint8_t> out);
  bool ConvertRecord(int slot, std::span<std::uint8_t> out);
  void CopyRecord(int slot, std::span<std::uint8_t> out);
  std::optional<std::span<std::uint8_t>> WholeRecord(int slot) const;
  void WriteAudioCount(std::span<std::uint8_t> record, const AudioPresence& present);

  ChannelDatabase& db_;
  const RecordTemplate& tmpl_;
  AreaWriter out_;
  bool withOrder_;
  int services_ = 0;
  // Looked up once for every record: the kind the records are written as, the service field
  // of each default-service field, and the audio fields of the written kind.
  NodeKind entryKind_;
  std::vector<int> sources_;
  std::vector<FieldCopy> copies_;  // from each source, up to the first missing one
  std::array<int, 3> audio_{};
  std::vector<int> audioOf_;  // for each default-service field, its audio PID or -1
  // Where the source fields end in a service record: a record that ends before the area does
  // holds every one of them.
  std::int64_t sourceEnd_ = 0;
  std::vector<bool> placed_;  // for each source up to the first missing one, FieldBytes has it
  std::size_t entrySize_ = 0;
  std::vector<std::uint8_t> scratch_;  // an entry past the end of the area
  int audioCount_ = -1;
  std::optional<FieldCopy> countCopy_;  // a Number audio count, stored without its text
};

Generator::Generator(ChannelDatabase& db, std::span<std::uint8_t> area)
    : db_(db),
      tmpl_(db.Template()),
      out_(area),
      withOrder_(!db.view.withoutOrder),
      entryKind_(tmpl_.RecordSize(NodeKind::DefaultService) > 0 ? NodeKind::DefaultService
                                                                : NodeKind::Service),
      audio_(AudioFields(tmpl_, entryKind_)),
      audioCount_(FindField(tmpl_, entryKind_, FieldList::Declarations, "audio_count")) {
  entrySize_ = static_cast<std::size_t>(std::max(tmpl_.RecordSize(entryKind_), 0));
  if (audioCount_ >= 0) {
    const FieldDef& count = tmpl_.Layout(entryKind_)->fields[static_cast<std::size_t>(audioCount_)];
    if (static_cast<ValueKind>(count.valueKind) == ValueKind::Number)
      countCopy_.emplace(count, count);
  }
  if (entryKind_ != NodeKind::DefaultService) return;
  const std::vector<FieldDef>& service = tmpl_.Layout(NodeKind::Service)->fields;
  for (const FieldDef& field : tmpl_.Layout(NodeKind::DefaultService)->fields) {
    const int source = FindField(tmpl_, NodeKind::Service, FieldList::Declarations, field.name);
    const auto audio = std::ranges::find(audio_, static_cast<int>(sources_.size()));
    audioOf_.push_back(audio == audio_.end() ? -1 : static_cast<int>(audio - audio_.begin()));
    sources_.push_back(source);
    if (source < 0 || copies_.size() + 1 != sources_.size()) continue;
    const FieldDef& from = service[static_cast<std::size_t>(source)];
    copies_.emplace_back(from, field);
    const auto bytes = FieldBytes(from);
    placed_.push_back(bytes.has_value());
    if (bytes) sourceEnd_ = std::max(sourceEnd_, bytes->end);
  }
}

bool Generator::Run(ItemId root) {
  std::size_t total_at = 0;
  if (withOrder_) {
    out_.Put16(kDefaultDbMagic);
    out_.Put16(kDefaultDbVersion);
    total_at = out_.Put16(0);
  }
  const std::size_t count_at = out_.Put16(0);
  int count = 0;
  const auto each = [this](ItemId satellite) { return GenerateSatInfo(satellite); };
  if (!EachChild(db_.Navigator().Children(root), each, count)) return false;
  out_.Patch16(count_at, count);
  if (withOrder_) out_.Patch16(total_at, services_);
  return true;
}

// The item's record and a placeholder for the count of what follows it.
bool Generator::PutRecord(ItemId item, NodeKind kind, std::size_t& count_at) {
  const TreeItemData* data = db_.Navigator().Data(item);
  const auto record =
      data != nullptr ? db_.RecordBytes(kind, data->slot) : std::span<const std::uint8_t>();
  if (record.empty()) return false;
  out_.Put(record);
  count_at = out_.Put16(0);
  return true;
}

bool Generator::GenerateSatInfo(ItemId satellite) {
  std::size_t count_at = 0;
  if (!PutRecord(satellite, NodeKind::Satellite, count_at)) return false;
  int count = 0;
  const auto each = [this](ItemId transponder) { return GenerateTpInfo(transponder); };
  const bool done = EachChild(db_.Navigator().Children(satellite), each, count);
  out_.Patch16(count_at, count);
  return done;
}

bool Generator::GenerateTpInfo(ItemId transponder) {
  std::size_t count_at = 0;
  if (!PutRecord(transponder, NodeKind::Transponder, count_at)) return false;
  int count = 0;
  const bool done = GenerateProgInfo(db_.Navigator().Data(transponder)->services, count);
  out_.Patch16(count_at, count);
  return done;
}

// Free entries of the list and services whose record cannot be read are left out.
bool Generator::GenerateProgInfo(const NodeServiceList& services, int& count) {
  for (const std::int32_t slot : services) {
    const std::optional<std::int16_t> order = db_.OrderOf(NodeKind::Service, slot);
    if (!order) continue;
    if (withOrder_) out_.Put16(static_cast<std::uint16_t>(*order));
    if (!EntryRecord(slot, out_.Next(entrySize_, scratch_))) return false;
    ++count;
    ++services_;
  }
  return true;
}

bool Generator::EntryRecord(int slot, std::span<std::uint8_t> out) {
  if (entryKind_ == NodeKind::DefaultService) return ConvertRecord(slot, out);
  CopyRecord(slot, out);
  return true;
}

void Generator::WriteAudioCount(std::span<std::uint8_t> record, const AudioPresence& present) {
  if (audioCount_ < 0) return;
  // A count is 0..3: a Number stores it as its text would, without the text.
  if (countCopy_) {
    countCopy_->Store(record, AudioCount(present));
  } else {
    WriteRecordField(tmpl_, entryKind_, record, audioCount_, std::to_string(AudioCount(present)));
  }
}

// The service record from its start to the end of the area, as FieldAccess::Record gives it
// for each source field, when the record holds all of them; nothing otherwise.
std::optional<std::span<std::uint8_t>> Generator::WholeRecord(int slot) const {
  const SlotTable* table = db_.Area().Table(NodeKind::Service);
  const std::int64_t offset = table != nullptr ? table->OffsetOf(slot) : kFreeSlot;
  std::vector<std::uint8_t>& area = db_.Area().bytes;
  if (offset < 0 || offset + sourceEnd_ > static_cast<std::int64_t>(area.size())) return {};
  return std::span(area).subspan(static_cast<std::size_t>(offset));
}

// A default-service record filled field by field, by name, from the service record; an audio
// PID that does not count is written as 0.
bool Generator::ConvertRecord(int slot, std::span<std::uint8_t> out) {
  const NodeLayout& layout = *tmpl_.Layout(NodeKind::DefaultService);
  const std::vector<FieldDef>& service = tmpl_.Layout(NodeKind::Service)->fields;
  AudioPresence present{};
  const auto whole = WholeRecord(slot);
  const FieldAccess fields = db_.Fields();
  for (std::size_t i = 0; i < layout.fields.size(); ++i) {
    if (sources_[i] < 0) {
      db_.Messages().ShowMessage("can't get index");
      return false;
    }
    const FieldDef& from = service[static_cast<std::size_t>(sources_[i])];
    const auto bytes = !whole       ? fields.Record(NodeKind::Service, slot, from)
                       : placed_[i] ? whole
                                    : std::nullopt;
    if (!bytes) continue;
    const int audio = audioOf_[i];
    if (audio < 0) {
      copies_[i](*bytes, out);
      continue;
    }
    const std::optional<AudioPid> pid = static_cast<ValueKind>(from.valueKind) == ValueKind::Number
                                            ? ReadAudioPid(copies_[i], *bytes)
                                            : ReadAudioPid(from, *bytes);
    if (!pid) continue;
    present[static_cast<std::size_t>(audio)] = pid->present;
    if (pid->present) {
      copies_[i](*bytes, out);
    } else if (static_cast<ValueKind>(layout.fields[i].valueKind) == ValueKind::Number) {
      copies_[i].Store(out, 0);
    } else {
      WriteRecordField(tmpl_, NodeKind::DefaultService, out, static_cast<int>(i), "0");
    }
  }
  WriteAudioCount(out, present);
  return true;
}

// The service record as it is; only its audio count follows the PID rule.
void Generator::CopyRecord(int slot, std::span<std::uint8_t> out) {
  const auto service = db_.RecordBytes(NodeKind::Service, slot);
  std::copy_n(service.begin(), std::min(service.size(), out.size()), out.begin());
  AudioPresence present{};
  const FieldAccess fields = db_.Fields();
  for (std::size_t k = 0; k < audio_.size(); ++k) {
    const FieldDef* field = fields.Field(NodeKind::Service, FieldList::Declarations, audio_[k]);
    const auto bytes = field ? fields.Record(NodeKind::Service, slot, *field) : std::nullopt;
    const std::optional<AudioPid> pid = bytes ? ReadAudioPid(*field, *bytes) : std::nullopt;
    present[k] = pid && pid->present;
  }
  WriteAudioCount(out, present);
}

// The satellite count, after the magic, version and service total of a `*.df2`.
std::optional<int> ReadSatelliteCount(ChannelDatabase& db, ByteReader& in) {
  std::uint16_t first = 0;
  if (!in.ReadLe16(first)) return std::nullopt;
  db.view.withoutOrder = first != kDefaultDbMagic;
  if (db.view.withoutOrder) return first;
  std::uint16_t version = 0;
  std::uint16_t total = 0;
  std::uint16_t count = 0;
  if (!in.ReadLe16(version) || version < kDefaultDbVersion) return std::nullopt;
  if (!in.ReadLe16(total) || !in.ReadLe16(count)) return std::nullopt;
  return count;
}

std::size_t RecordSizeOf(const ChannelDatabase& db, NodeKind kind) {
  return static_cast<std::size_t>(std::max(db.Template().RecordSize(kind), 0));
}

bool LoadServices(ChannelDatabase& db, ByteReader& in, ItemId transponder,
                  const ChannelDatabase::ServiceNodeFields& fields) {
  const std::size_t record = RecordSizeOf(db, NodeKind::DefaultService) > 0
                                 ? RecordSizeOf(db, NodeKind::DefaultService)
                                 : RecordSizeOf(db, NodeKind::Service);
  const std::size_t entry = record + (db.view.withoutOrder ? 0 : 2);
  std::uint16_t count = 0;
  if (!in.ReadLe16(count)) return false;
  for (int i = 0; i < count; ++i) {
    std::span<const std::uint8_t> data;
    if (!in.ReadBytes(entry, data) || !db.AddServiceNode(transponder, data, fields)) return false;
  }
  return true;
}

bool LoadTransponders(ChannelDatabase& db, ByteReader& in, ItemId satellite,
                      const ChannelDatabase::ServiceNodeFields& fields) {
  std::uint16_t count = 0;
  if (!in.ReadLe16(count)) return false;
  for (int i = 0; i < count; ++i) {
    std::span<const std::uint8_t> record;
    if (!in.ReadBytes(RecordSizeOf(db, NodeKind::Transponder), record)) return false;
    const ItemId transponder = db.AddTransponderNode(satellite, record);
    if (transponder == kNoItem || !LoadServices(db, in, transponder, fields)) return false;
  }
  return true;
}

bool LoadSatellite(ChannelDatabase& db, ByteReader& in,
                   const ChannelDatabase::ServiceNodeFields& fields) {
  std::span<const std::uint8_t> record;
  if (!in.ReadBytes(RecordSizeOf(db, NodeKind::Satellite), record)) return false;
  const ItemId satellite = db.AddSatelliteNode(record);
  if (satellite == kNoItem || !LoadTransponders(db, in, satellite, fields)) return false;
  db.Navigator().RenumberTpLabels(satellite);
  return true;
}

// Satellites show bold with their services, as after opening an image; the transponders
// already list theirs.
void FinishLoad(ChannelDatabase& db) {
  db.view.modified = false;
  db.RebuildIdMaps();
  NavigatorTree& navigator = db.Navigator();
  const ItemId root = navigator.FindRoot(TreeItemKind::SatelliteRoot);
  std::vector<std::int32_t> satellite_ids;
  for (const ItemId satellite : navigator.Children(root))
    satellite_ids.push_back(navigator.Data(satellite)->satelliteId);
  std::vector<NodeServiceList> lists = db.ServicesOfSatellites(satellite_ids);
  for (std::size_t s = 0; s < lists.size(); ++s) {
    const ItemId satellite = navigator.Children(root)[s];
    const NodeServiceList services = std::move(lists[s]);
    navigator.SetServices(satellite, services);
    // Each TP lists its services as showing it would, by order number and not in the file's
    // sequence: then no look at a TP changes what a save writes, and undoing every step gives
    // back what the unedited file saves.
    const std::vector<ItemId>& tps = navigator.Children(satellite);
    std::vector<std::int32_t> tp_ids;
    for (const ItemId tp : tps)
      tp_ids.push_back(navigator.Data(tp)->tpId);
    std::vector<NodeServiceList> lists = db.ServicesOfTransponders(tp_ids, services);
    for (std::size_t k = 0; k < tps.size(); ++k)
      navigator.SetServices(tps[k], std::move(lists[k]));
  }
  navigator.Select(navigator.FindRoot(TreeItemKind::AllServicesRoot));
}

}  // namespace

bool GenerateDefaultDatabase(ChannelDatabase& db, std::span<std::uint8_t> chunk) {
  bool done = false;
  if (chunk.size() >= kChunkHeaderSize) {
    const auto area = chunk.subspan(kChunkHeaderSize);
    std::fill(area.begin(), area.end(), std::uint8_t{0});
    const ItemId root = db.Navigator().FindRoot(TreeItemKind::SatelliteRoot);
    Generator generator(db, area);
    const bool ran = root != kNoItem && generator.Run(root);
    if (ran && generator.Overflowed()) {
      // Cut short, the database would lose satellites without a word: nothing is saved.
      db.Messages().ShowMessage(DoesNotFitMessage("default", generator.Needed(), area.size()));
      return false;
    }
    done = ran && StampGeneratedDefaultDb(chunk, generator.Needed());
  }
  if (!done) db.Messages().ShowMessage("Generate Default DataBase failed");
  return done;
}

std::string DoesNotFitMessage(std::string_view database, std::size_t needed, std::size_t room) {
  char text[128];
  std::snprintf(text, sizeof text, "The %.*s database needs 0x%zX bytes; its area holds 0x%zX.",
                static_cast<int>(database.size()), database.data(), needed, room);
  return text;
}

bool LoadDefaultDatabase(ChannelDatabase& db, std::span<const std::uint8_t> bytes) {
  ByteReader in(bytes);
  const std::optional<int> satellites = ReadSatelliteCount(db, in);
  if (!satellites) return false;
  db.EnsureRoots();
  db.RebuildIdMaps();
  const ChannelDatabase::ServiceNodeFields fields = db.FindServiceNodeFields();
  for (int i = 0; i < *satellites; ++i) {
    if (!LoadSatellite(db, in, fields)) return false;
  }
  FinishLoad(db);
  return true;
}

bool HasOrderNumbers(std::span<const std::uint8_t> bytes) {
  ByteReader in(bytes);
  std::uint16_t first = 0;
  return in.ReadLe16(first) && first == kDefaultDbMagic;
}

}  // namespace kestravin
