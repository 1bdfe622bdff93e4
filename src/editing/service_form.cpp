/*
 * Backs the service dialog and creates new services in a navigator item's list. InsertService
 * allocates a record and fills it from the blank bytes. It then places the record in the item's
 * slot list, gives it an order number (shifting a run of numbers when it goes before an existing
 * service) and links it to the owning transponder or satellite. ServiceForm keeps the dialog's
 * text in `values`; Accept parses that text into numbers_ and runs the checks in order. Write
 * copies numbers_ into the service, creating it first in Append and Insert, so it relies on a
 * successful Accept before it.
 */
#include "editing/service_form.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "database/audio_pids.hpp"
#include "editing/column_range.hpp"
#include "support/utf.hpp"

namespace kestravin {
namespace {

constexpr int kTvRow = 0;
constexpr int kRadioRow = 1;
// Values of db_.view.serviceTypeFilter; any other value leaves the type for the user to pick.
constexpr int kRadioOnly = 0;
constexpr int kTvOnly = 1;
// Video PID text put in for radio services; CheckPids admits this value only when the type row is
// Radio.
constexpr const char* kNoVideo = "8191";
// Entries added when the service list has no free (-1) entry left.
constexpr std::size_t kListGrowth = 64;

// The receiver's blank service: the bytes a new service starts from before its fields are
// written, whatever the layout makes of them.
std::array<std::uint8_t, 256> DefaultServiceBytes() {
  // Every byte not set below starts as zero.
  std::array<std::uint8_t, 256> bytes{};
  bytes[2] = 0xA0;
  bytes[3] = 0x20;
  bytes[7] = 0x01;
  bytes[11] = 0x02;
  bytes[12] = 0xA0;
  bytes[18] = 0xFF;
  bytes[19] = 0x1F;
  bytes[20] = 0x50;
  bytes[32] = 0x30;
  return bytes;
}

// Inclusive at both ends: InRange(32, 32, 8191) is true.
bool InRange(std::int32_t value, std::int32_t lo, std::int32_t hi) {
  return value >= lo && value <= hi;
}

// Stores `slot` at `position`, shifting later services up to the first free entry; the
// entry used.
int PutIntoList(NodeServiceList& list, int position) {
  // The first -1 entry is the first free one; b is its index, or the list size when there is none,
  // taken before resize invalidates `free`.
  auto free = std::find(list.begin(), list.end(), -1);
  int b = static_cast<int>(free - list.begin());
  if (free == list.end()) list.resize(list.size() + kListGrowth, -1);
  // Example: list {5, 7, 9, -1}, position 1: b is 3, entries 1..2 move to 2..3 giving {5, 7, 7,
  // 9}, and 1 is returned for the caller to overwrite. A negative position, or one at or past b,
  // just uses b.
  if (position >= 0 && position < b) {
    std::move_backward(list.begin() + position, list.begin() + b, list.begin() + b + 1);
    b = position;
  }
  return b;
}

// Inserting before a service puts the new one into the receiver's numbering at that service's
// number n: the run of numbers n, n+1, … in use moves up by one into the first free number
// above it, so every other service keeps its place among all services (`fresh`, the new
// record, counts for none). n, or nullopt when the service has no number to give or the run
// would pass the largest number a record holds.
std::optional<std::int16_t> MakeRoomBefore(ChannelDatabase& db, int slot, int fresh) {
  // Worked case: n is 5 and other services hold 5, 6 and 8. The scan below stops at 8 with free 7,
  // so 5 becomes 6 and 6 becomes 7 while 8 stays, leaving 5 for the new service.
  const auto n = db.OrderOf(NodeKind::Service, slot);
  if (!n || *n < 0) return std::nullopt;
  std::vector<std::pair<int, int>> run;  // order, slot: the services numbered n and above
  const int capacity = db.Area().tables[KindIndex(NodeKind::Service)].Capacity();
  for (int other = 0; other < capacity; ++other) {
    const auto order = db.OrderOf(NodeKind::Service, other);
    // fresh is left out so the new record is never renumbered here.
    if (order && *order >= *n && other != fresh) run.emplace_back(*order, other);
  }
  std::ranges::sort(run);
  // free ends as the first number at or above n that the sorted run does not use; repeated numbers
  // just set it to the same value again.
  int free = *n;
  for (const auto& [order, other] : run) {
    if (order > free) break;
    free = order + 1;
  }
  // Checked before any SetOrder, so a refusal leaves every number as it was.
  if (free > std::numeric_limits<std::int16_t>::max()) return std::nullopt;
  for (const auto& [order, other] : run) {
    if (order >= free) break;
    db.SetOrder(NodeKind::Service, other, static_cast<std::int16_t>(order + 1));
  }
  return n;
}

}  // namespace

int InsertService(ChannelDatabase& db, ItemId owner, int position) {
  // An unknown owner returns -1 before anything is allocated.
  TreeItemData* data = db.Navigator().Data(owner);
  if (data == nullptr) return -1;
  const int slot = db.AllocNode(NodeKind::Service);
  if (slot < 0) {
    db.Messages().ShowMessage("AllocNode for Program failed");
    return -1;
  }
  const auto record = db.RecordBytes(NodeKind::Service, slot);
  const auto blank = DefaultServiceBytes();
  // Copies the blank bytes over the start of the record, no more than the shorter of the two
  // holds.
  std::copy_n(blank.begin(), std::min(blank.size(), record.size()), record.begin());

  NodeServiceList& list = data->services;
  // Only a position that holds a service (entry >= 0) takes that service's number; an empty entry,
  // a negative position or one past the list falls back to the first free number.
  const bool before = position >= 0 && static_cast<std::size_t>(position) < list.size() &&
                      list[static_cast<std::size_t>(position)] >= 0;
  std::optional<std::int16_t> order =
      before ? MakeRoomBefore(db, list[static_cast<std::size_t>(position)], slot) : std::nullopt;
  if (!order) {
    // When the database reports no free number (free.free < 0), the new one goes just above the
    // largest, free.max + 1.
    const FreeOrder free = db.FirstFreeOrder();
    order = static_cast<std::int16_t>(free.free >= 0 ? free.free : free.max + 1);
  }
  // The slot enters the list after the numbering, at the entry PutIntoList frees; for an insert
  // that is the chosen service's entry, with it and the later ones moved one along.
  const int b = PutIntoList(list, position);
  list[static_cast<std::size_t>(b)] = slot;
  db.SetOrder(NodeKind::Service, slot, *order);

  // Writes a link only when the template has that column.
  const auto link = [&](const char* name, int value) {
    const int column = FindField(db.Template(), NodeKind::Service, FieldList::Columns, name);
    if (column >= 0) db.SetFieldIfChanged(NodeKind::Service, slot, column, std::to_string(value));
  };
  // A transponder owner gets both its transponder and satellite IDs, a satellite owner only the
  // satellite ID, any other kind neither.
  if (data->kind == TreeItemKind::TransponderItem) link("Transponder", data->tpId);
  if (data->kind == TreeItemKind::TransponderItem || data->kind == TreeItemKind::SatelliteItem) {
    link("sat_id", data->satelliteId);
  }
  db.Navigator().NotifyChanged(owner);
  return slot;
}

ServiceForm::ServiceForm(ChannelDatabase& db, ItemId owner, int selected_position,
                         ServiceEditMode mode)
    : db_(db), owner_(owner), mode_(mode), position_(selected_position) {
  // Append places the new service at ValidServiceCount of the owner's list, or 0 when the owner is
  // unknown, instead of at the selected row.
  if (mode == ServiceEditMode::Append) {
    const TreeItemData* data = db.Navigator().Data(owner);
    position_ = data == nullptr ? 0 : ValidServiceCount(data->services);
  }
  Reset();
}

void ServiceForm::Reset() {
  if (mode_ == ServiceEditMode::Edit) {
    Load();
  } else {
    SetDefaults();
  }
}

void ServiceForm::SetDefaults() {
  // ApplyFilter comes after videoPid is set so the radio-only filter can replace the "0" with
  // kNoVideo.
  values = ServiceValues{};
  values.name = "New Channel";
  values.typeRow = kTvRow;
  values.videoPid = "0";
  ApplyFilter();
  values.audio1 = values.audio2 = values.audio3 = values.pcrPid = "0";
  values.serviceId = "0";
}

void ServiceForm::ApplyFilter() {
  // Either single-type filter disables the type combo. Only radio-only touches the row and the
  // Video Pid, and in Edit it keeps the row read from the record.
  values.typeEnabled =
      db_.view.serviceTypeFilter != kTvOnly && db_.view.serviceTypeFilter != kRadioOnly;
  if (db_.view.serviceTypeFilter == kRadioOnly) {
    if (mode_ != ServiceEditMode::Edit) values.typeRow = kRadioRow;
    values.videoPid = kNoVideo;
    values.videoPidEnabled = false;
  }
}

void ServiceForm::Load() {
  // Each field is read only when both the service slot and the template column exist; otherwise
  // the value stays as it was.
  if (auto name = Read("Service Name")) values.name = *name;
  if (auto type = ReadNumber("Service Type")) {
    if (const int row = RowOfValue(kChannelTypes, *type); row >= 0) {
      values.typeRow = row;
    }
    // The Video Pid box follows the type only when a Service Type was read; a value missing from
    // kChannelTypes keeps the previous row.
    values.videoPidEnabled = values.typeRow != kRadioRow;
  }
  // The PIDs are read after ApplyFilter, so a stored Video Pid replaces the text the radio-only
  // filter set while the box stays disabled.
  ApplyFilter();
  const std::pair<const char*, std::string*> pids[] = {{"Video Pid", &values.videoPid},
                                                       {"Audio Pid1", &values.audio1},
                                                       {"Audio Pid2", &values.audio2},
                                                       {"Audio Pid3", &values.audio3},
                                                       {"PCR Pid", &values.pcrPid}};
  for (const auto& [name, box] : pids) {
    if (auto value = Read(name)) *box = *value;
  }
  if (auto fav = ReadNumber("Favorite Groups")) {
    // Only the low byte is kept: 0x1F3 becomes 0xF3.
    values.favorites = static_cast<std::uint8_t>(*fav & 0xFF);
  }
  if (auto scramble = ReadNumber("Scramble")) {
    if (const int row = RowOfValue(kScrambleChoices, *scramble); row >= 0) {
      values.scrambleRow = row;
    }
  }
  if (auto sid = Read("Service ID")) values.serviceId = *sid;
}

void ServiceForm::ChooseType(int row) {
  values.typeRow = row;
  // Radio puts in kNoVideo and disables the box. TV re-enables it and reloads the stored Video Pid
  // when Slot finds a service at Position(); otherwise the text stays. Any other row changes only
  // typeRow.
  if (row == kRadioRow) {
    values.videoPid = kNoVideo;
    values.videoPidEnabled = false;
  } else if (row == kTvRow) {
    values.videoPidEnabled = true;
    if (auto video = Read("Video Pid")) values.videoPid = *video;
  }
}

void ServiceForm::ServiceIdEdited() {
  // Enables the Video Pid box whatever the type row.
  values.videoPidEnabled = true;
}

std::optional<FormMessage> ServiceForm::TakeNumbers() {
  // Checks run in order and stop at the first refusal, whose box gets the focus; numbers_ keeps
  // whatever was parsed before it.
  if (auto refusal = ControlCharacterIn(values.name, "Channel Name")) {
    return FormMessage{std::move(*refusal), kChannelNameBox};
  }
  // The limit of 17 is counted by Utf8Length, not in bytes.
  if (Utf8Length(values.name) > static_cast<std::size_t>(kChannelNameLimit)) {
    return FormMessage{TooManyCharacters(kChannelNameLimit), kChannelNameBox};
  }
  const auto sid = ReadUnsigned(values.serviceId);
  // The service ID must read as unsigned; the PIDs below must read as signed integers,
  // range-checked later.
  if (!sid) return FormMessage{std::string(kEnterPositiveInteger), kServiceIdBox};
  numbers_.serviceId = *sid;
  const std::tuple<const std::string&, std::int32_t&, int> pids[] = {
      {values.videoPid, numbers_.videoPid, kVideoPidBox},
      {values.audio1, numbers_.audio1, kAudio1Box},
      {values.audio2, numbers_.audio2, kAudio2Box},
      {values.audio3, numbers_.audio3, kAudio3Box},
      {values.pcrPid, numbers_.pcrPid, kPcrPidBox}};
  for (const auto& [text, number, box] : pids) {
    const auto value = ReadInteger(text);
    if (!value) return FormMessage{std::string(kEnterInteger), box};
    number = *value;
  }
  return std::nullopt;
}

std::optional<FormMessage> ServiceForm::CheckPids() const {
  // Radio accepts a Video Pid up to 8191, which covers kNoVideo; any other row stops at 8190, so a
  // TV service with 8191 is refused.
  if (values.typeRow == kRadioRow) {
    if (!InRange(numbers_.videoPid, 32, 8191))
      return FormMessage{"Video Pid: [32,  8191]", kVideoPidBox};
  } else if (!InRange(numbers_.videoPid, 32, 8190)) {
    return FormMessage{"Video Pid: [32,  8190]", kVideoPidBox};
  }
  // Audio Pid1 and PCR Pid must lie in 32..8191; Audio Pid2 and 3 may also be 0 for none.
  if (!InRange(numbers_.audio1, 32, 8191))
    return FormMessage{"Audio Pid1:  [32,  8191]", kAudio1Box};
  if (numbers_.audio2 != 0 && !InRange(numbers_.audio2, 32, 8191)) {
    return FormMessage{"Audio Pid2:  0 or [32,  8191]", kAudio2Box};
  }
  if (numbers_.audio3 != 0 && !InRange(numbers_.audio3, 32, 8191)) {
    return FormMessage{"Audio Pid3:  0 or [32,  8191]", kAudio3Box};
  }
  if (!InRange(numbers_.pcrPid, 32, 8191)) return FormMessage{"PCR Pid: [32,  8191]", kPcrPidBox};
  return std::nullopt;
}

// Whatever the checks above allowed, a value must fit the bits of its field.
std::optional<FormMessage> ServiceForm::CheckFieldRanges() const {
  // Each value is widened to int64, which holds the unsigned service ID and every PID, before
  // CheckColumnRange sees it.
  const std::tuple<const char*, std::int64_t, int> boxes[] = {
      {"Service ID", numbers_.serviceId, kServiceIdBox},
      {"Video Pid", numbers_.videoPid, kVideoPidBox},
      {"Audio Pid1", numbers_.audio1, kAudio1Box},
      {"Audio Pid2", numbers_.audio2, kAudio2Box},
      {"Audio Pid3", numbers_.audio3, kAudio3Box},
      {"PCR Pid", numbers_.pcrPid, kPcrPidBox}};
  for (const auto& [name, value, box] : boxes) {
    if (auto refusal =
            CheckColumnRange(db_.Template(), NodeKind::Service, name, value, name, box)) {
      return refusal;
    }
  }
  return std::nullopt;
}

std::optional<FormMessage> ServiceForm::Accept() {
  // TakeNumbers comes first because every later check reads numbers_.
  if (auto refusal = TakeNumbers()) return refusal;
  // The empty name is checked after the text checks, with no box to focus (-1).
  if (values.name.empty()) return FormMessage{"Empty channel name!", -1};
  // A service with an ID of its own finds its PIDs in the stream.
  if (numbers_.serviceId == 0) {
    if (auto refusal = CheckPids()) return refusal;
  }
  if (auto refusal = CheckFieldRanges()) return refusal;
  // The gap check runs for every service ID, so with a nonzero ID and an Audio Pid1 of 0, a
  // nonzero Audio Pid2 is still refused.
  return CheckAudioGap();
}

// The receiver counts audio PIDs from the first: one after an empty one would be dropped.
std::optional<FormMessage> ServiceForm::CheckAudioGap() const {
  if (numbers_.audio2 != 0 && numbers_.audio1 == 0) {
    return FormMessage{"Audio Pid2 needs an Audio Pid1.", kAudio2Box};
  }
  if (numbers_.audio3 != 0 && numbers_.audio2 == 0) {
    return FormMessage{"Audio Pid3 needs an Audio Pid2.", kAudio3Box};
  }
  return std::nullopt;
}

bool ServiceForm::Write() {
  // Indexed by ServiceEditMode, whose values Append 0, Edit 1 and Insert 2 follow this order.
  static const char* const kStepNames[] = {"Append Channel", "Edit Channel", "Insert Channel"};
  // All writes below fall inside this one named step.
  StepScope step(db_, kStepNames[static_cast<int>(mode_)], owner_);
  int slot = -1;
  if (mode_ == ServiceEditMode::Edit) {
    slot = Slot();
  } else {
    // Every call in Append and Insert creates another service; created_ records it, -1 included
    // when creation fails.
    slot = InsertService(db_, owner_, position_);
    created_ = slot;
  }
  if (slot < 0) return false;
  WriteField(slot, "Service Name", values.name);
  // A typeRow or scrambleRow of -1 leaves that field as it is.
  if (values.typeRow >= 0) {
    WriteField(slot, "Service Type", std::to_string(kChannelTypes[values.typeRow].value));
  }
  WriteField(slot, "Video Pid", std::to_string(numbers_.videoPid));
  const std::tuple<const char*, std::int32_t, const char*> audio[] = {
      {"Audio Pid1", numbers_.audio1, "Audio Pid1 invalid"},
      {"Audio Pid2", numbers_.audio2, "Audio Pid2 invalid"},
      {"Audio Pid3", numbers_.audio3, "Audio Pid3 invalid"}};
  AudioPresence present{};
  // Audio columns missing from the template are skipped and keep their default entry in `present`.
  for (std::size_t k = 0; k < std::size(audio); ++k) {
    auto [name, pid, complaint] = audio[k];
    if (Column(name) < 0) continue;
    // Reachable when a nonzero service ID skipped CheckPids: a PID outside 32..8191 is reported
    // and stored as 0, and its presence is taken from that 0.
    if (pid != 0 && !InRange(pid, 32, 8191)) {
      db_.Messages().ShowMessage(complaint);
      pid = 0;
    }
    WriteField(slot, name, std::to_string(pid));
    present[k] = PresentAudioPid(std::to_string(pid));
  }
  // The count is written after all three PIDs, from the values actually stored.
  WriteAudioCount(slot, present);
  WriteField(slot, "PCR Pid", std::to_string(numbers_.pcrPid));
  WriteField(slot, "Favorite Groups", std::to_string(values.favorites));
  if (values.scrambleRow >= 0) {
    WriteField(slot, "Scramble", std::to_string(kScrambleChoices[values.scrambleRow].value));
  }
  WriteField(slot, "Service ID", std::to_string(numbers_.serviceId));
  return true;
}

int ServiceForm::Slot() const {
  const TreeItemData* data = db_.Navigator().Data(owner_);
  // -1 when the owner is unknown or position_ lies outside its list; otherwise the entry, which
  // may itself be -1 for a free one.
  if (data == nullptr || position_ < 0 ||
      static_cast<std::size_t>(position_) >= data->services.size()) {
    return -1;
  }
  return data->services[static_cast<std::size_t>(position_)];
}

int ServiceForm::Column(const char* name) const {
  // -1 when the service template has no column of that name.
  return FindField(db_.Template(), NodeKind::Service, FieldList::Columns, name);
}

std::optional<std::string> ServiceForm::Read(const char* name) const {
  const int slot = Slot();
  const int column = Column(name);
  if (slot < 0 || column < 0) return std::nullopt;
  return db_.Fields().ReadColumn(NodeKind::Service, slot, column);
}

std::optional<std::int32_t> ServiceForm::ReadNumber(const char* name) const {
  const int slot = Slot();
  // Only the slot is checked here; the column, -1 when missing, goes to the database as it is.
  if (slot < 0) return std::nullopt;
  return db_.ReadNumber(NodeKind::Service, slot, Column(name));
}

// The count goes with the PIDs: rebuilding "All Services" clears every PID beyond it.
void ServiceForm::WriteAudioCount(int slot, const AudioPresence& present) {
  const int field =
      FindField(db_.Template(), NodeKind::Service, FieldList::Declarations, "audio_count");
  if (field < 0) return;
  db_.SetFieldIfChanged(NodeKind::Service, slot, field, std::to_string(AudioCount(present)), 0,
                        FieldList::Declarations);
}

void ServiceForm::WriteField(int slot, const char* name, const std::string& text) {
  // Fields the template lacks are skipped without a message.
  const int column = Column(name);
  if (column >= 0) db_.SetFieldIfChanged(NodeKind::Service, slot, column, text);
}

}  // namespace kestravin
