#include "database/default_database.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/audio_pids.hpp"
#include "image/chunk_header.hpp"
#include "support/byte_order.hpp"
#include "support/byte_reader.hpp"

namespace kestravin {
namespace {

std::array<int, 3> AudioFields(const RecordTemplate& tmpl, NodeKind kind) {
  std::array<int, 3> fields{};
  for (std::size_t k = 0; k < fields.size(); ++k) {
    fields[k] = FindField(tmpl, kind, FieldList::Declarations, kAudioPidNames[k]);
  }
  return fields;
}

void WriteAudioCount(const RecordTemplate& tmpl, NodeKind kind, std::span<std::uint8_t> record,
                     const AudioPresence& present) {
  const int field = FindField(tmpl, kind, FieldList::Declarations, "audio_count");
  if (field >= 0) WriteRecordField(tmpl, kind, record, field, std::to_string(AudioCount(present)));
}

// Appends to the output area; nothing is written past its end.
class AreaWriter {
 public:
  explicit AreaWriter(std::span<std::uint8_t> area) : area_(area) {}

  bool Fits(std::size_t n) const { return n <= area_.size() - pos_; }
  std::size_t Position() const { return pos_; }

  // The offset of the number, so that a count can be patched once it is known.
  std::size_t Put16(std::uint16_t value) {
    const std::size_t at = pos_;
    if (!Fits(2)) return at;
    StoreLe16(area_.data() + pos_, value);
    pos_ += 2;
    return at;
  }
  void Patch16(std::size_t at, int value) {
    if (at + 2 <= pos_) StoreLe16(area_.data() + at, static_cast<std::uint16_t>(value));
  }
  void Put(std::span<const std::uint8_t> bytes) {
    if (!Fits(bytes.size())) return;
    std::copy(bytes.begin(), bytes.end(), area_.begin() + static_cast<std::ptrdiff_t>(pos_));
    pos_ += bytes.size();
  }

 private:
  std::span<std::uint8_t> area_;
  std::size_t pos_ = 0;
};

enum class Outcome {
  Done,
  Full,    // no room for the node's record: nothing of it was written
  Cut,     // the node was written, but the area filled up inside it
  Failed,  // the generation as a whole fails
};

// Generates the children in order until one fails or fills the area; a child that found no
// room for its record is not counted.
template <typename Generate>
Outcome EachChild(const std::vector<ItemId>& children, Generate generate, int& count) {
  for (ItemId child : children) {
    const Outcome outcome = generate(child);
    if (outcome == Outcome::Failed) return outcome;
    if (outcome != Outcome::Full) ++count;
    if (outcome != Outcome::Done) return Outcome::Cut;
  }
  return Outcome::Done;
}

class Generator {
 public:
  Generator(ChannelDatabase& db, std::span<std::uint8_t> area)
      : db_(db), tmpl_(db.Template()), out_(area), withOrder_(!db.view.withoutOrder) {}

  bool Run(ItemId root);
  std::size_t Written() const { return out_.Position(); }

 private:
  Outcome GenerateSatInfo(ItemId satellite);
  Outcome GenerateTpInfo(ItemId transponder);
  Outcome GenerateProgInfo(const NodeServiceList& services, int& count);
  Outcome PutRecord(ItemId item, NodeKind kind, const char* full_message, std::size_t& count_at);
  std::optional<std::vector<std::uint8_t>> EntryRecord(int slot);
  std::optional<std::vector<std::uint8_t>> ConvertedRecord(int slot);
  std::vector<std::uint8_t> CopiedRecord(int slot);

  ChannelDatabase& db_;
  const RecordTemplate& tmpl_;
  AreaWriter out_;
  bool withOrder_;
  int services_ = 0;
};

bool Generator::Run(ItemId root) {
  if (!out_.Fits(withOrder_ ? 8 : 2)) return false;
  std::size_t total_at = 0;
  if (withOrder_) {
    out_.Put16(kDefaultDbMagic);
    out_.Put16(kDefaultDbVersion);
    total_at = out_.Put16(0);
  }
  const std::size_t count_at = out_.Put16(0);
  int count = 0;
  const auto each = [this](ItemId satellite) { return GenerateSatInfo(satellite); };
  if (EachChild(db_.Navigator().Children(root), each, count) == Outcome::Failed) return false;
  out_.Patch16(count_at, count);
  if (withOrder_) out_.Patch16(total_at, services_);
  return true;
}

// The item's record and a placeholder for the count of what follows it.
Outcome Generator::PutRecord(ItemId item, NodeKind kind, const char* full_message,
                             std::size_t& count_at) {
  const TreeItemData* data = db_.Navigator().Data(item);
  const auto record =
      data != nullptr ? db_.RecordBytes(kind, data->slot) : std::span<const std::uint8_t>();
  if (record.empty()) return Outcome::Failed;
  if (!out_.Fits(record.size() + 2)) {
    db_.Messages().ShowMessage(full_message);
    return Outcome::Full;
  }
  out_.Put(record);
  count_at = out_.Put16(0);
  return Outcome::Done;
}

Outcome Generator::GenerateSatInfo(ItemId satellite) {
  std::size_t count_at = 0;
  const Outcome head =
      PutRecord(satellite, NodeKind::Satellite, "GenerateSatInfo : Out of Range", count_at);
  if (head != Outcome::Done) return head;
  int count = 0;
  const auto each = [this](ItemId transponder) { return GenerateTpInfo(transponder); };
  const Outcome outcome = EachChild(db_.Navigator().Children(satellite), each, count);
  out_.Patch16(count_at, count);
  return outcome;
}

Outcome Generator::GenerateTpInfo(ItemId transponder) {
  std::size_t count_at = 0;
  const Outcome head =
      PutRecord(transponder, NodeKind::Transponder, "GenerateTpInfo : Out of Range", count_at);
  if (head != Outcome::Done) return head;
  int count = 0;
  const Outcome outcome = GenerateProgInfo(db_.Navigator().Data(transponder)->services, count);
  out_.Patch16(count_at, count);
  return outcome;
}

// Free entries of the list and services whose record cannot be read are left out.
Outcome Generator::GenerateProgInfo(const NodeServiceList& services, int& count) {
  const std::size_t order_bytes = withOrder_ ? 2 : 0;
  for (const std::int32_t slot : services) {
    const std::optional<std::int16_t> order = db_.OrderOf(NodeKind::Service, slot);
    if (!order) continue;
    const auto record = EntryRecord(slot);
    if (!record) return Outcome::Failed;
    if (!out_.Fits(order_bytes + record->size())) {
      db_.Messages().ShowMessage("GenerateProgInfo : Out of Range");
      return Outcome::Cut;
    }
    if (withOrder_) out_.Put16(static_cast<std::uint16_t>(*order));
    out_.Put(*record);
    ++count;
    ++services_;
  }
  return Outcome::Done;
}

std::optional<std::vector<std::uint8_t>> Generator::EntryRecord(int slot) {
  if (tmpl_.RecordSize(NodeKind::DefaultService) > 0) return ConvertedRecord(slot);
  return CopiedRecord(slot);
}

// A default-service record filled field by field, by name, from the service record.
std::optional<std::vector<std::uint8_t>> Generator::ConvertedRecord(int slot) {
  const NodeLayout& layout = *tmpl_.Layout(NodeKind::DefaultService);
  std::vector<std::uint8_t> record(static_cast<std::size_t>(layout.RecordSize()), 0);
  const std::array<int, 3> audio = AudioFields(tmpl_, NodeKind::DefaultService);
  AudioPresence present{};
  const FieldAccess fields = db_.Fields();
  for (int i = 0; i < layout.FieldCount(); ++i) {
    const std::string& name = layout.fields[static_cast<std::size_t>(i)].name;
    const int source = FindField(tmpl_, NodeKind::Service, FieldList::Declarations, name);
    if (source < 0) {
      db_.Messages().ShowMessage("can't get index");
      return std::nullopt;
    }
    const std::optional<std::string> value = fields.ReadField(NodeKind::Service, slot, source);
    if (!value) continue;
    std::string_view text = *value;
    for (std::size_t k = 0; k < audio.size(); ++k) {
      if (i != audio[k]) continue;
      present[k] = PresentAudioPid(text);
      if (!present[k]) text = "0";
    }
    WriteRecordField(tmpl_, NodeKind::DefaultService, record, i, text);
  }
  WriteAudioCount(tmpl_, NodeKind::DefaultService, record, present);
  return record;
}

// The service record as it is; only its audio count follows the PID rule.
std::vector<std::uint8_t> Generator::CopiedRecord(int slot) {
  const auto service = db_.RecordBytes(NodeKind::Service, slot);
  std::vector<std::uint8_t> record(service.begin(), service.end());
  const std::array<int, 3> audio = AudioFields(tmpl_, NodeKind::Service);
  AudioPresence present{};
  const FieldAccess fields = db_.Fields();
  for (std::size_t k = 0; k < audio.size(); ++k) {
    const std::optional<std::string> value = fields.ReadField(NodeKind::Service, slot, audio[k]);
    present[k] = value && PresentAudioPid(*value);
  }
  WriteAudioCount(tmpl_, NodeKind::Service, record, present);
  return record;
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

bool LoadServices(ChannelDatabase& db, ByteReader& in, ItemId transponder) {
  const std::size_t record = RecordSizeOf(db, NodeKind::DefaultService) > 0
                                 ? RecordSizeOf(db, NodeKind::DefaultService)
                                 : RecordSizeOf(db, NodeKind::Service);
  const std::size_t entry = record + (db.view.withoutOrder ? 0 : 2);
  std::uint16_t count = 0;
  if (!in.ReadLe16(count)) return false;
  for (int i = 0; i < count; ++i) {
    std::span<const std::uint8_t> data;
    if (!in.ReadBytes(entry, data) || !db.AddServiceNode(transponder, data)) return false;
  }
  return true;
}

bool LoadTransponders(ChannelDatabase& db, ByteReader& in, ItemId satellite) {
  std::uint16_t count = 0;
  if (!in.ReadLe16(count)) return false;
  for (int i = 0; i < count; ++i) {
    std::span<const std::uint8_t> record;
    if (!in.ReadBytes(RecordSizeOf(db, NodeKind::Transponder), record)) return false;
    const ItemId transponder = db.AddTransponderNode(satellite, record);
    if (transponder == kNoItem || !LoadServices(db, in, transponder)) return false;
  }
  return true;
}

bool LoadSatellite(ChannelDatabase& db, ByteReader& in) {
  std::span<const std::uint8_t> record;
  if (!in.ReadBytes(RecordSizeOf(db, NodeKind::Satellite), record)) return false;
  const ItemId satellite = db.AddSatelliteNode(record);
  if (satellite == kNoItem || !LoadTransponders(db, in, satellite)) return false;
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
  for (const ItemId satellite : navigator.Children(root)) {
    const NodeServiceList services = db.ServicesOfSatellite(navigator.Data(satellite)->satelliteId);
    navigator.SetServices(satellite, services);
    // Each TP lists its services as showing it would, by order number and not in the file's
    // sequence: then no look at a TP changes what a save writes, and undoing every step gives
    // back what the unedited file saves.
    for (const ItemId tp : navigator.Children(satellite)) {
      navigator.SetServices(tp, db.ServicesOfTransponder(navigator.Data(tp)->tpId, services));
    }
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
    done = root != kNoItem && generator.Run(root) &&
           StampGeneratedDefaultDb(chunk, generator.Written());
  }
  if (!done) db.Messages().ShowMessage("Generate Default DataBase failed");
  return done;
}

bool LoadDefaultDatabase(ChannelDatabase& db, std::span<const std::uint8_t> bytes) {
  ByteReader in(bytes);
  const std::optional<int> satellites = ReadSatelliteCount(db, in);
  if (!satellites) return false;
  db.EnsureRoots();
  db.RebuildIdMaps();
  for (int i = 0; i < *satellites; ++i) {
    if (!LoadSatellite(db, in)) return false;
  }
  FinishLoad(db);
  return true;
}

}  // namespace kestravin
