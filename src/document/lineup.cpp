/*
 * Builds a flash image for a lineup in two passes. Skeleton writes a code chunk, an empty
 * default-database chunk sized by DefaultAreaFor and a user-database chunk, and AppendChunk closes
 * each one with its length and checksum. WriteLineupImage then reopens that file through a
 * ChannelDocument, AddLineup fills the database node by node from the plain structs, and the
 * document's own Save writes the image back. BothChunksPrompter stands between the document and
 * the caller's prompter, so the save puts the lineup into both databases without asking.
 */
#include "document/lineup.hpp"

#include <algorithm>
#include <utility>

#include "document/channel_document.hpp"
#include "image/chunk_header.hpp"
#include "support/byte_order.hpp"
#include "support/crc32.hpp"
#include "support/file_io.hpp"
#include "template/field_access.hpp"

namespace kestravin {
namespace {

// Size of the whole code chunk, header included. Skeleton fills the chunk to this size and also
// uses it as the chunk's next offset.
constexpr std::size_t kCodeChunk = 0x10000;
// After its header the user chunk holds 0x60000 bytes up to the region, then the region.
constexpr std::size_t kUserContents = 0x60000 + 0x80000;
// Granule of the default-database area; DefaultAreaFor rounds its estimate up to whole steps of
// this size.
constexpr std::size_t kAreaStep = 0x10000;

using Values = std::vector<std::pair<std::string, std::string>>;

// Passes messages on and answers the save's chunk choice with both databases.
class BothChunksPrompter : public Prompter {
 public:
  explicit BothChunksPrompter(Prompter& outer) : outer_(outer) {}

 protected:
  void Show(std::string_view text, std::string_view title, MessageIcon icon) override {
    outer_.ShowMessage(text, title, icon);
  }
  bool Ask(std::string_view text, std::string_view title) override {
    return outer_.AskYesNo(text, title);
  }
  // The offered choice and flag are ignored, so every save through this prompter writes both the
  // default and the user database.
  std::optional<ChunkChoice> Chunks(std::string_view, ChunkChoice, bool) override {
    return ChunkChoice{true, true};
  }

 private:
  Prompter& outer_;
};

// A zeroed record with the named fields set; names the template lacks are left out.
std::vector<std::uint8_t> MakeRecord(const RecordTemplate& tmpl, NodeKind kind,
                                     const Values& values) {
  // Every byte starts at zero, so a field that is not given, or not found in the template, stays
  // zero.
  std::vector<std::uint8_t> record(static_cast<std::size_t>(tmpl.RecordSize(kind)), 0);
  for (const auto& [name, text] : values) {
    const int index = FindField(tmpl, kind, FieldList::Declarations, name);
    // A name the template lacks gives a negative index and is skipped, so one value list serves
    // templates with different fields.
    if (index >= 0) WriteRecordField(tmpl, kind, record, index, text);
  }
  return record;
}

void AppendChunk(std::vector<std::uint8_t>& image, ChunkHeader header,
                 const std::vector<std::uint8_t>& contents) {
  const std::size_t start = image.size();
  // The length counts from kChunkCrcStart inside the header through the end of the contents, which
  // is exactly the span the checksum covers below.
  header.length = static_cast<std::uint32_t>(kChunkHeaderSize - kChunkCrcStart + contents.size());
  const auto encoded = EncodeChunkHeader(header);
  image.insert(image.end(), encoded.begin(), encoded.end());
  image.insert(image.end(), contents.begin(), contents.end());
  const auto covered = std::span(image).subspan(start + kChunkCrcStart, header.length);
  // The checksum is stored big-endian at byte 12 of the chunk's header, after the chunk is in
  // place, because it covers encoded header bytes as well as the contents.
  StoreBe32(image.data() + start + 12, Crc32Mpeg2(covered));
}

// Bytes that look like code: a fixed pseudo-random pattern.
std::vector<std::uint8_t> CodeBytes(std::size_t n) {
  std::vector<std::uint8_t> code(n);
  std::uint32_t x = 0x2545F491u;
  for (std::uint8_t& b : code) {
    // A linear congruential step. Only the top byte is kept, since the low bits of such a
    // generator repeat with short periods, and the fixed seed gives every image the same code
    // bytes.
    x = x * 1664525u + 1013904223u;
    b = static_cast<std::uint8_t>(x >> 24);
  }
  return code;
}

ChunkHeader Header(std::uint32_t id, std::uint32_t next, const char* name) {
  ChunkHeader h;
  h.id = id;
  h.next = next;
  h.name = name;
  h.text2 = "1.0.1";
  h.text3 = "2026-12-01";
  return h;
}

// The code, default-database and user-database chunks with empty databases.
std::vector<std::uint8_t> Skeleton(std::size_t default_area) {
  std::vector<std::uint8_t> image;
  // The contents fill the chunk to exactly kCodeChunk bytes, so with next set to kCodeChunk the
  // following chunk starts right after it.
  AppendChunk(image, Header(0x01FE0100u, kCodeChunk, "maincode"),
              CodeBytes(kCodeChunk - kChunkHeaderSize));
  AppendChunk(image,
              Header(kDefaultDbChunkId, static_cast<std::uint32_t>(kChunkHeaderSize + default_area),
                     "defaultdb"),
              std::vector<std::uint8_t>(default_area, 0));
  // The user chunk is the last one, so its next is 0; its contents are all 0xFF rather than zero.
  AppendChunk(image, Header(kUserDbChunkId, 0, "userdb"),
              std::vector<std::uint8_t>(kUserContents, 0xFF));
  return image;
}

std::size_t DefaultAreaFor(const RecordTemplate& tmpl, const std::vector<LineupSatellite>& lineup) {
  // Templates without a separate default-service record fall back to the service record size, the
  // same choice AddLineup makes.
  const int service = tmpl.RecordSize(NodeKind::DefaultService) > 0
                          ? tmpl.RecordSize(NodeKind::DefaultService)
                          : tmpl.RecordSize(NodeKind::Service);
  // The estimate is 6 bytes plus, for every satellite, TP and service, its record size and 2 more
  // bytes.
  std::size_t bytes = 6;
  for (const LineupSatellite& sat : lineup) {
    bytes += static_cast<std::size_t>(tmpl.RecordSize(NodeKind::Satellite)) + 2;
    for (const LineupTransponder& tp : sat.transponders) {
      bytes += static_cast<std::size_t>(tmpl.RecordSize(NodeKind::Transponder)) + 2 +
               tp.services.size() * (static_cast<std::size_t>(service) + 2);
    }
  }
  // Rounds up to whole steps and always adds one step, even on an exact multiple: 0x1F000 bytes
  // give 0x20000, while 0x20000 gives 0x30000. For example, one satellite with a 40-byte record,
  // one TP of 20 bytes and 3 services of 60 bytes need 6 + 42 + 22 + 3 × 62 = 256 bytes, which
  // gives 0x10000.
  return (bytes / kAreaStep + 1) * kAreaStep;
}

Values ServiceValues(const LineupService& s) {
  const int* pid = s.audioPids;
  // Counts audio PIDs up to the first zero: {101, 102, 0} gives 2, and {101, 0, 103} gives 1. A
  // PID after a zero is still written, but it is not counted.
  const int count = pid[0] == 0 ? 0 : pid[1] == 0 ? 1 : pid[2] == 0 ? 2 : 3;
  return {{"Service Name", s.name},
          {"Service Type", std::to_string(s.type)},
          {"Service ID", std::to_string(s.serviceId)},
          {"Video Pid", std::to_string(s.videoPid)},
          {"Audio Pid1", std::to_string(pid[0])},
          {"Audio Pid2", std::to_string(pid[1])},
          {"Audio Pid3", std::to_string(pid[2])},
          {"PCR Pid", std::to_string(s.pcrPid)},
          {"Favorite Groups", std::to_string(s.favorites)},
          {"Scramble", std::to_string(s.scramble)},
          {"audio_count", std::to_string(count)}};
}

bool AddLineup(ChannelDatabase& db, const std::vector<LineupSatellite>& lineup) {
  const RecordTemplate& tmpl = db.Template();
  // Same fallback as DefaultAreaFor, so the records written here match the size that was reserved
  // for them.
  const NodeKind service_kind =
      tmpl.RecordSize(NodeKind::DefaultService) > 0 ? NodeKind::DefaultService : NodeKind::Service;
  // Looked up in the column list, not in the declarations MakeRecord uses. It is negative when the
  // template has no such column, and then favourites stay as MakeRecord wrote them.
  const int favorites = FindField(tmpl, NodeKind::Service, FieldList::Columns, "Favorite Groups");
  // With withoutOrder off, the two-byte order in front of each service record is read.
  db.view.withoutOrder = false;
  // One counter for the whole lineup, so services are numbered 0, 1, 2 and so on across all
  // satellites and TPs in input order.
  std::uint16_t order = 0;
  for (const LineupSatellite& sat : lineup) {
    const ItemId sat_item =
        db.AddSatelliteNode(MakeRecord(tmpl, NodeKind::Satellite,
                                       {{"satname", sat.name},
                                        {"sat_orbit", std::to_string(sat.orbit)},
                                        {"lnb_type", "32"},
                                        {"lnb_low", "9750"},
                                        {"lnb_high", "10600"}}));
    // Any node the database refuses ends the whole build with false; the nodes added before it
    // stay in place.
    if (sat_item == kNoItem) return false;
    for (const LineupTransponder& tp : sat.transponders) {
      const ItemId tp_item =
          db.AddTransponderNode(sat_item, MakeRecord(tmpl, NodeKind::Transponder,
                                                     {{"frq", std::to_string(tp.frequency)},
                                                      {"pol", std::to_string(tp.polarization)},
                                                      {"sym", std::to_string(tp.symbolRate)}}));
      if (tp_item == kNoItem) return false;
      for (const LineupService& s : tp.services) {
        std::vector<std::uint8_t> data(2);
        // The order goes first as two little-endian bytes, and the record bytes are appended after
        // it.
        StoreLe16(data.data(), order++);
        const auto record = MakeRecord(tmpl, service_kind, ServiceValues(s));
        data.insert(data.end(), record.begin(), record.end());
        if (!db.AddServiceNode(tp_item, data)) return false;
        if (favorites >= 0 && s.favorites != 0) {
          // The service just added is the last in its TP's list, so back() names its slot.
          db.SetFieldIfChanged(NodeKind::Service, db.Navigator().Data(tp_item)->services.back(),
                               favorites, std::to_string(s.favorites));
        }
      }
    }
    // TP labels are renumbered once per satellite, after all of its TPs are in.
    db.Navigator().RenumberTpLabels(sat_item);
  }
  // The id maps are rebuilt once, after every node has been added.
  db.RebuildIdMaps();
  return true;
}

}  // namespace

bool WriteLineupImage(const RecordTemplate& tmpl, const std::vector<LineupSatellite>& lineup,
                      const std::string& path, Prompter& prompter, std::string* reason) {
  // reason may be null; fail stores the text only when reason is given, and it always returns
  // false.
  const auto fail = [reason](std::string why) {
    if (reason != nullptr) *reason = std::move(why);
    return false;
  };
  if (!tmpl.Usable()) return fail("the template cannot address records");
  // The skeleton is written first so the document opens a real file, and its Save then writes into
  // that file.
  if (IoResult written = WriteFileAtomically(path, Skeleton(DefaultAreaFor(tmpl, lineup)));
      !written) {
    return fail(written.reason);
  }
  BothChunksPrompter both(prompter);
  ChannelDocument doc(both);
  // Set before the open, so the records are read and written with the caller's template.
  doc.Database().Template() = tmpl;
  if (!doc.OpenImageDefaultChunk(path)) return fail("the new image does not open");
  if (!AddLineup(doc.Database(), lineup)) return fail("the lineup does not fit the database");
  doc.Database().view.modified = true;
  // Only a Save result of 1 counts as written; any other value is reported as a failure.
  if (doc.Save() != 1) return fail("the lineup could not be saved into the image");
  return true;
}

}  // namespace kestravin
