/*
 * Manages one open channel file through open, edit and save. The file is either a flash image
 * holding default- and user-database chunks or a separate default-database file. Opening walks the
 * image's chunk chain into layout_, then loads either the user chunk's records, building the
 * navigator from them, or the default chunk's lineup. Saving rebuilds the chosen chunks inside
 * imageBuffer_, a copy of the image, and writes it back whole. The buffer is cleared after each
 * write, so the next save reads the image again. Forget drops paths, layout and buffer together.
 */
#include "document/channel_document.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

#include "database/default_database.hpp"
#include "database/favourite_groups.hpp"
#include "database/tree_order.hpp"
#include "image/chunk_chain.hpp"
#include "image/chunk_header.hpp"
#include "image/database_damage.hpp"
#include "support/byte_order.hpp"
#include "support/crc32.hpp"
#include "support/file_io.hpp"

namespace kestravin {
namespace {

// FindDefaultRegion uses this region when the layout names no default chunk.
constexpr std::uint64_t kFixedDefaultBegin = 0xC0080;  // without a default-database chunk
constexpr std::uint64_t kFixedDefaultEnd = 0xDFF80;
constexpr std::size_t kDefaultDbFileBuffer = 0x2FF80;  // 128 header bytes and the file
constexpr std::size_t kDefaultDbCapacity = 0x80000;
constexpr std::uint64_t kMinUserRegionRoom = 0x7FFFF;  // the image must reach beyond this

// Both slash kinds end a directory, so Windows and POSIX paths give the same name.
std::string FileName(const std::string& path) {
  const auto slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Restores a flag when the scope ends.
class FlagScope {
 public:
  // The destructor puts the old value back, so every return path out of the scope restores it.
  FlagScope(bool& flag, bool value) : flag_(flag), saved_(flag) { flag_ = value; }
  ~FlagScope() { flag_ = saved_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

}  // namespace

// Only the file name is searched, so a dot in a directory is ignored: "C:\a.b\lineup.BIN" gives
// "bin", and a name without a dot gives an empty string.
std::string LowerExtension(const std::string& path) {
  const std::string name = FileName(path);
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  std::string ext = name.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

bool OpensAsDocument(const std::string& path) {
  const std::string ext = LowerExtension(path);
  return ext == "bin" || ext == "ddf" || ext == "df2";
}

bool ChannelDocument::ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  const IoResult read = ReadWholeFile(path, bytes);
  // A failed read stores its reason and an empty file stores a message of its own. The return
  // value follows the read alone.
  readCause_ = !read ? read.reason : bytes.empty() ? "\"" + path + "\": empty file" : "";
  return static_cast<bool>(read);
}

void ChannelDocument::SetTitleFor(const std::string& path) {
  fileName_ = FileName(path);
  title_ = std::string(kAppTitle) + " - " + fileName_;
}

// Back to "nothing open": no paths, no database, no navigator items.
void ChannelDocument::Forget() {
  db_.ResetDatabase();
  db_.ClearNavigator();
  db_.Image().Destroy();
  imagePath_.clear();
  defaultDbPath_.clear();
  layout_ = ImageLayout{};
  imageWarnings_.clear();
  imageBuffer_.clear();
  imageKept_ = false;
  db_.view.userChunkLoaded = false;
  title_ = std::string(kAppTitle);
  openWarnings_.clear();
  fileName_.clear();
}

std::vector<std::string> ChannelDocument::OpenWarnings() const {
  std::vector<std::string> warnings = imageWarnings_;
  warnings.insert(warnings.end(), openWarnings_.begin(), openWarnings_.end());
  return warnings;
}

ChunkChoice ChannelDocument::OpenedChunk() const {
  // Exactly one of the two is set: the one that was opened.
  return {!db_.view.userChunkLoaded, db_.view.userChunkLoaded};
}

std::string_view ChannelDocument::DatabaseLabel() const {
  if (!FileOpen()) return {};
  return db_.view.userChunkLoaded ? "User database" : "Default database";
}

bool ChannelDocument::RecognizeImage(std::vector<std::uint8_t>* file) {
  layout_ = ImageLayout{};
  std::vector<std::uint8_t> own;
  // Reading into the caller's vector lets the open use the same bytes without reading the file
  // twice.
  std::vector<std::uint8_t>& bytes = file != nullptr ? *file : own;
  if (imagePath_.empty() || !ReadFile(imagePath_, bytes)) return false;
  const ChunkChainScan scan = ScanChunkChain(bytes);
  // Warnings for incomplete chunks are kept even when no database chunk is found.
  imageWarnings_ = IncompleteChunkWarnings(bytes, scan);
  const auto user = FindVisitedChunk(scan, kUserDbChunkId);
  const auto defaults = FindVisitedChunk(scan, kDefaultDbChunkId);
  if (!user && !defaults) return false;
  // Without a user chunk the region is taken 128 bytes into the image.
  layout_.userDbOffset =
      user ? user->offset + kUserDbAreaOffset + kUserDbRegionSkip : kUserDbRegionSkip;
  if (user) {
    layout_.userChunkFound = true;
    layout_.userChunkOffset = user->offset;
    // The length is read from the file, so the size can come out zero or negative; callers clamp
    // it.
    layout_.userDbSize = static_cast<std::int64_t>(user->header.length) - kUserDbAreaBias;
  }
  if (defaults) {
    layout_.defaultChunkOffset = defaults->offset;
    // The header's next field serves as the chunk's size, so the region ends at offset plus next.
    layout_.defaultChunkSize = defaults->header.next;
  }
  return true;
}

bool ChannelDocument::OpenImageDefaultChunk(const std::string& path) {
  return OpenDefaultChunk(path, true);
}

bool ChannelDocument::OpenImageForNewLineup(const std::string& path) {
  return OpenDefaultChunk(path, false);
}

bool ChannelDocument::OpenDefaultChunk(const std::string& path, bool read_lineup) {
  if (path.empty()) return false;
  // Close may ask to save; Forget then empties the document either way.
  if (FileOpen()) Close();
  Forget();
  imagePath_ = path;
  std::vector<std::uint8_t> bytes;  // read once, for the chunk walk and the records
  if (!RecognizeImage(&bytes)) {
    prompter_.ShowFailure("Unrecognized file", readCause_);
    Forget();
    return false;
  }
  // A missing default chunk shows no message; the open just fails.
  if (layout_.defaultChunkOffset == 0 || layout_.defaultChunkSize == 0) {
    Forget();
    return false;
  }
  // The user chunk's length is the room the records may take, but never more than the image
  // holds: the length is read from the file and may say anything.
  const std::size_t capacity =
      layout_.userDbSize > 0 ? static_cast<std::size_t>(std::min<std::uint64_t>(
                                   static_cast<std::uint64_t>(layout_.userDbSize), bytes.size()))
                             : bytes.size() * 3;
  const std::uint64_t start = layout_.defaultChunkOffset + kChunkHeaderSize;
  // A start equal to the size still gives a valid, empty span below; only a start beyond it is
  // refused.
  if (!db_.Image().create_empty_header(capacity) || start > bytes.size()) {
    Forget();
    prompter_.ShowMessage("Open Database Failed");
    return false;
  }
  db_.EnsureRoots();
  const auto database = std::span(bytes).subspan(static_cast<std::size_t>(start));
  // Without the lineup, the image bytes stay in imageBuffer_ with imageKept_ set, so the first
  // GenerateIntoImage writes into them without reading the file again.
  if (!read_lineup) {
    // The lineup goes unread: only whether the database carries order numbers is kept.
    db_.view.withoutOrder = !HasOrderNumbers(database);
    db_.RebuildIdMaps();
    imageBuffer_ = std::move(bytes);
    FindDefaultRegion();
    imageKept_ = true;
  } else if (!LoadDefaultDatabase(db_, database)) {
    Forget();
    prompter_.ShowMessage("Open Database Failed");
    return false;
  }
  db_.view.userChunkLoaded = false;
  return true;
}

bool ChannelDocument::OpenImageUserChunk(const std::string& path) {
  if (path.empty()) return false;
  if (FileOpen()) Close();
  Forget();
  imagePath_ = path;
  std::vector<std::uint8_t> bytes;
  if (!RecognizeImage(&bytes)) {
    prompter_.ShowFailure("Unrecognized file", readCause_);
    Forget();
    return false;
  }
  // The region is the chunk's length less 128 bytes, never below 0, or kFallbackUserDbSize when no
  // length was found.
  const std::int64_t size = layout_.userDbSize == 0
                                ? static_cast<std::int64_t>(kFallbackUserDbSize)
                                : std::max<std::int64_t>(layout_.userDbSize - 128, 0);
  if (db_.Image().parserdb(bytes, layout_.userDbOffset, static_cast<std::uint64_t>(size),
                           prompter_) != 0) {
    Forget();
    return false;
  }
  // Found in the tables as read, before the records are put in order.
  std::vector<std::string> damage = UserDatabaseDamage(db_.Image(), db_.Template());
  // The damage list is taken first because Rearrange reorders the records.
  if (!db_.Rearrange()) {
    Forget();
    return false;
  }
  openWarnings_ = std::move(damage);
  BuildNavigatorFromDatabase();
  // Building the navigator does not count as an edit.
  db_.view.modified = false;
  db_.Navigator().Select(db_.Navigator().FindRoot(TreeItemKind::AllServicesRoot));
  db_.view.userChunkLoaded = true;
  return true;
}

void ChannelDocument::BuildNavigatorFromDatabase() {
  NavigatorTree& tree = db_.Navigator();
  TreeItemData all;
  all.kind = TreeItemKind::AllServicesRoot;
  all.label = kAllServicesLabel;
  all.services = db_.BuildAllServicesList();
  tree.InsertItem(kNoItem, std::move(all));
  TreeItemData root_data;
  root_data.kind = TreeItemKind::SatelliteRoot;
  root_data.label = kSatelliteRootLabel;
  // The satellite root follows All Services among the roots.
  const ItemId root = tree.InsertItem(kNoItem, std::move(root_data));
  db_.RebuildIdMaps();

  const FieldAccess fields = db_.Fields();
  const int name_field = db_.CachedIndex(CachedField::SatelliteName);
  const int sat_id_field = db_.CachedIndex(CachedField::SatelliteId);
  const int tp_sat_field = db_.CachedIndex(CachedField::TpSatelliteId);
  const int tp_id_field = db_.CachedIndex(CachedField::TpId);
  const SlotTable& satellites = db_.Area().tables[KindIndex(NodeKind::Satellite)];
  const SlotTable& transponders = db_.Area().tables[KindIndex(NodeKind::Transponder)];
  // Every satellite slot is tried; a slot without a readable name or satellite id gets no item.
  for (int slot = 0; slot < satellites.Capacity(); ++slot) {
    const auto name = fields.ReadColumn(NodeKind::Satellite, slot, name_field);
    const auto id = db_.ReadNumber(NodeKind::Satellite, slot, sat_id_field);
    if (!name || !id) continue;
    TreeItemData sat;
    sat.kind = TreeItemKind::SatelliteItem;
    sat.label = *name;
    sat.satelliteId = *id;
    sat.slot = slot;
    const ItemId sat_item = tree.InsertItem(root, std::move(sat));
    int number = 0;
    // Each satellite scans every TP slot, so its TPs appear and are numbered 1, 2, … in slot
    // order. The cost is satellites times TP slots.
    for (int tp_slot = 0; tp_slot < transponders.Capacity(); ++tp_slot) {
      const auto tp_id = db_.ReadNumber(NodeKind::Transponder, tp_slot, tp_id_field);
      // A TP whose satellite id cannot be read compares unequal as an empty optional and is
      // skipped.
      if (db_.ReadNumber(NodeKind::Transponder, tp_slot, tp_sat_field) != *id || !tp_id) continue;
      TreeItemData tp;
      tp.kind = TreeItemKind::TransponderItem;
      tp.label = db_.TransponderLabel(tp_slot, ++number);
      tp.tpId = *tp_id;
      tp.satelliteId = *id;
      tp.slot = tp_slot;
      tree.InsertItem(sat_item, std::move(tp));
    }
  }
  // Service lists are filled only after all TP items exist, because each TP's list is cut from its
  // satellite's.
  AssignServiceLists(tree.Children(root));
  EnsureFavouriteRoot(db_);
  RecountFavouriteGroups(db_);
  db_.RebuildIdMaps();
  db_.view.renumberOnRearrange = false;
}

bool ChannelDocument::OpenDefaultDbFile(const std::string& path) {
  const auto fail = [this](const char* message) {
    // The cause is copied before Forget runs.
    const std::string cause = readCause_;
    Forget();
    prompter_.ShowFailure(message, cause);
    return false;
  };
  // The path is set before reading; on failure Forget clears it again.
  defaultDbPath_ = path;
  std::vector<std::uint8_t> bytes;
  if (!ReadFile(path, bytes)) return fail("Check failed");
  if (!db_.Image().create_empty_header(kDefaultDbCapacity)) return fail("Load Default DB Failed");
  db_.EnsureRoots();
  if (!LoadDefaultDatabase(db_, bytes)) return fail("Load Default DB Failed");
  return true;
}

bool ChannelDocument::StartDefaultDbFile(const std::string& path) {
  if (FileOpen()) Close();
  Forget();
  if (!db_.Image().create_empty_header(kDefaultDbCapacity)) return false;
  defaultDbPath_ = path;
  db_.EnsureRoots();
  db_.RebuildIdMaps();
  // Only a "df2" name keeps order numbers.
  db_.view.withoutOrder = LowerExtension(path) != "df2";
  SetTitleFor(path);
  return true;
}

int ChannelDocument::LoadImageBuffer() {
  imageBuffer_.clear();
  if (imagePath_.empty() || !ReadFile(imagePath_, imageBuffer_)) return -1;
  FindDefaultRegion();
  return 0;
}

void ChannelDocument::FindDefaultRegion() {
  // If either field is set, the region comes from the chunk. Only when both are zero does the
  // fixed region apply.
  if (layout_.defaultChunkOffset != 0 || layout_.defaultChunkSize != 0) {
    defaultRegionBegin_ = layout_.defaultChunkOffset + kChunkHeaderSize;
    defaultRegionEnd_ = layout_.defaultChunkOffset + layout_.defaultChunkSize;
  } else {
    defaultRegionBegin_ = kFixedDefaultBegin;
    defaultRegionEnd_ = kFixedDefaultEnd;
  }
}

std::span<std::uint8_t> ChannelDocument::DefaultRegion() {
  // An empty span means the region does not fit the buffer; callers treat it as nothing to write
  // into.
  if (defaultRegionEnd_ < defaultRegionBegin_ || defaultRegionEnd_ > imageBuffer_.size()) {
    return {};
  }
  // The span starts at the chunk header, kChunkHeaderSize before the region, so the generator
  // writes header and database together.
  const std::uint64_t header = defaultRegionBegin_ - kChunkHeaderSize;
  return std::span(imageBuffer_)
      .subspan(static_cast<std::size_t>(header),
               static_cast<std::size_t>(defaultRegionEnd_ - header));
}

bool ChannelDocument::GenerateIntoImage() {
  // A buffer kept from the open is used once, since exchange clears the flag; every later call
  // reads the image again.
  if (!std::exchange(imageKept_, false) && LoadImageBuffer() != 0) return false;
  const std::span<std::uint8_t> region = DefaultRegion();
  if (region.empty()) {
    // The default-database chunk does not lie inside the image: nothing to write into.
    prompter_.ShowMessage("Generate Default DataBase failed");
    return false;
  }
  return GenerateDefaultDatabase(db_, region);
}

void ChannelDocument::AssignServiceLists(const std::vector<ItemId>& satellites) {
  NavigatorTree& tree = db_.Navigator();
  std::vector<std::int32_t> ids;
  for (const ItemId satellite : satellites)
    ids.push_back(tree.Data(satellite)->satelliteId);
  // One query serves all satellites; lists[k] belongs to satellites[k].
  std::vector<NodeServiceList> lists = db_.ServicesOfSatellites(ids);
  for (std::size_t k = 0; k < satellites.size(); ++k)
    AssignServiceLists(satellites[k], std::move(lists[k]));
}

void ChannelDocument::AssignServiceLists(ItemId satellite, NodeServiceList services) {
  NavigatorTree& tree = db_.Navigator();
  // The services of each TP, in the satellite's order, found in one pass over its list.
  const int tp_field = db_.CachedIndex(CachedField::ServiceTpId);
  // Keyed by TP id, each list keeps the satellite's order. Services without a readable TP id are
  // left out.
  std::map<std::int32_t, NodeServiceList> by_tp;
  for (std::int32_t service : services) {
    if (const auto tp = db_.ReadNumber(NodeKind::Service, service, tp_field)) {
      by_tp[*tp].push_back(service);
    }
  }
  for (ItemId tp : tree.Children(satellite)) {
    const auto found = by_tp.find(tree.Data(tp)->tpId);
    // A TP whose id lists no service gets an empty list, and TPs sharing an id get the same list.
    tree.SetServices(tp, found == by_tp.end() ? NodeServiceList{} : found->second);
  }
  // The satellite keeps its whole list, including services no TP took.
  tree.SetServices(satellite, services);
}

// After the services moved to new slots: "All Services" follows them, the satellites and TPs
// take their lists from the database again.
void ChannelDocument::RebuildServiceLists(const std::vector<int>& slot_map) {
  NavigatorTree& tree = db_.Navigator();
  const ItemId all = tree.FindRoot(TreeItemKind::AllServicesRoot);
  if (all != kNoItem) {
    NodeServiceList services = tree.Data(all)->services;
    for (std::int32_t& slot : services) {
      // Entries outside the map, such as -1, stay as they are, so the end marker keeps its place.
      if (slot >= 0 && static_cast<std::size_t>(slot) < slot_map.size()) {
        slot = slot_map[static_cast<std::size_t>(slot)];
      }
    }
    tree.SetServices(all, std::move(services));
  }
  const ItemId root = tree.FindRoot(TreeItemKind::SatelliteRoot);
  if (root == kNoItem) return;
  AssignServiceLists(tree.Children(root));
}

// Back to the in-memory form after packing: order words 0..n-1 equal to the new slots, and
// the navigator's lists rebuilt for those slots.
bool ChannelDocument::RestoreAfterPack(const std::vector<int>& slot_map) {
  // Renumbering is forced on only for this Rearrange, so the order words match the new slots.
  FlagScope renumber(db_.view.renumberOnRearrange, true);
  const bool restored = db_.Rearrange();
  RebuildServiceLists(slot_map);
  return restored;
}

bool ChannelDocument::WriteUserDatabaseIntoImage() {
  if (imageBuffer_.empty() && LoadImageBuffer() != 0) return false;
  // Without a user-database chunk there is no region: writing at 128 would hit the code.
  if (!layout_.userChunkFound) return false;
  const std::uint64_t offset = layout_.userDbOffset;
  // The image must have more than kMinUserRegionRoom bytes after the region's start.
  if (imageBuffer_.size() < offset || imageBuffer_.size() - offset <= kMinUserRegionRoom) {
    return false;
  }
  // This is the same size the user open used: the chunk's length less 128, or kFallbackUserDbSize.
  const std::uint64_t region =
      layout_.userDbSize == 0
          ? kFallbackUserDbSize
          : static_cast<std::uint64_t>(std::max<std::int64_t>(layout_.userDbSize - 128, 0));
  if (offset + region > imageBuffer_.size()) return false;

  std::vector<int> slot_map;
  // Packing moves records to new slots. slot_map records where each one went, so every failure
  // path below can restore the in-memory form.
  if (!db_.PackForImage(&slot_map)) return false;
  RecordArea& area = db_.Area();
  // Records plus headers must fit the region; otherwise the packed form is undone before
  // returning.
  if (const std::size_t needed = area.used + db_.Image().HeadersSize(); needed > region) {
    prompter_.ShowMessage(DoesNotFitMessage("user", needed, region));
    RestoreAfterPack(slot_map);
    return false;
  }
  // The tree order applies only while the headers are written and is taken back at once, so the
  // in-memory tables keep their slot order.
  SlotOffsets in_slot_order = PointSlotsInTreeOrder(db_);
  const std::size_t headers = db_.Image().WriteHeaders(area.used);
  RestoreSlotOffsets(db_, std::move(in_slot_order));
  const std::size_t used = area.used + headers;
  // Zero header bytes means the headers could not be written.
  if (headers == 0) {
    RestoreAfterPack(slot_map);
    return false;
  }
  if (area.bytes.size() < region) {
    prompter_.ShowMessage("Out of Range");
    RestoreAfterPack(slot_map);
    return false;
  }
  const auto target =
      std::span(imageBuffer_)
          .subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(region));
  // The whole region is set to 0xFF before the used bytes go in, so nothing of the previous
  // database remains behind them.
  std::fill(target.begin(), target.end(), 0xFF);
  std::copy_n(area.bytes.begin(), used, target.begin());
  RestampUserChunk();
  // With restoreAfterSave_ cleared, the packed form stays as it is, for a document that is
  // forgotten right after.
  return !restoreAfterSave_ || RestoreAfterPack(slot_map);
}

// A user chunk that carries a checksum gets it renewed, so the chain stays valid and the
// image opens again; one marked "NCRC" is left as it is.
void ChannelDocument::RestampUserChunk() {
  const std::uint64_t chunk = layout_.userChunkOffset;
  if (chunk + kChunkHeaderSize > imageBuffer_.size()) return;
  std::uint8_t* header = imageBuffer_.data() + chunk;
  const std::uint32_t length = LoadBe32(header + 4);
  // A chunk marked with kNoCrcMarker, or one whose covered bytes run past the buffer, is left
  // untouched.
  if (LoadBe32(header + 12) == kNoCrcMarker ||
      chunk + kChunkCrcStart + length > imageBuffer_.size()) {
    return;
  }
  const auto covered =
      std::span(imageBuffer_).subspan(static_cast<std::size_t>(chunk) + kChunkCrcStart, length);
  // The checksum covers length bytes from kChunkCrcStart and is stored big-endian at offset 12 of
  // the header.
  StoreBe32(header + 12, Crc32Mpeg2(covered));
}

bool ChannelDocument::WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  const IoResult written = WriteFileAtomically(path, bytes);
  // A failed write shows its reason to the user.
  if (!written) prompter_.ShowMessage(written.reason, "Error", MessageIcon::Error);
  return static_cast<bool>(written);
}

bool ChannelDocument::WriteImageBuffer(const std::string& path) {
  if (imageBuffer_.empty()) return false;
  const bool written = WriteFile(path, imageBuffer_);
  // The buffer is dropped whether or not the write succeeded, so the next save starts from the
  // file on disk.
  imageBuffer_.clear();
  return written;
}

bool ChannelDocument::PutChosenChunksIntoImage() {
  // Enter keeps the database that was edited.
  const auto choice = prompter_.ChooseChunks("Save database config", OpenedChunk(), false);
  if (!choice || (!choice->defaultChunk && !choice->userChunk)) return false;
  // The default chunk goes first because GenerateIntoImage may read the image into the buffer. The
  // user write then reuses that non-empty buffer, so both chunks land in the same copy.
  if (choice->defaultChunk && !GenerateIntoImage()) return false;
  if (choice->userChunk && !WriteUserDatabaseIntoImage()) return false;
  return true;
}

int ChannelDocument::SaveImage() {
  // Returns 0 when nothing was chosen or building a chunk failed, -1 when the write failed and 1
  // when saved.
  if (!PutChosenChunksIntoImage()) return 0;
  if (!WriteImageBuffer(imagePath_)) return -1;
  db_.view.modified = false;
  return 1;
}

std::optional<std::vector<std::uint8_t>> ChannelDocument::SaveImageToMemory() {
  FlagScope with_order(db_.view.withoutOrder, false);  // as Save: the image keeps the order
  if (!PutChosenChunksIntoImage() || imageBuffer_.empty()) return std::nullopt;
  // The buffer is moved out, so the next save reads the image again.
  std::vector<std::uint8_t> bytes = std::move(imageBuffer_);
  imageBuffer_.clear();
  return bytes;
}

int ChannelDocument::SaveImageAs() {
  const auto path = prompter_.ChooseSaveFile(kSaveImageFilter);
  if (!path) return 0;
  const std::string ext = LowerExtension(*path);
  // A default-database name exports only the default region; "ddf" drops the order numbers and
  // "df2" keeps them.
  if (ext == "ddf" || ext == "df2") {
    db_.view.withoutOrder = ext == "ddf";
    return ExportDefaultDbFromImage(*path);
  }
  // Any other extension saves nothing.
  if (ext != "bin" || !PutChosenChunksIntoImage()) return 0;
  if (!WriteImageBuffer(*path)) return -1;
  imagePath_ = *path;
  SetTitleFor(*path);
  db_.view.modified = false;
  return 1;
}

int ChannelDocument::SaveAsAndClose() {
  int saved = 0;
  {
    // Packing is not undone after this save, because Forget follows at once.
    FlagScope packed(restoreAfterSave_, false);
    saved = SaveAs();
  }
  Forget();
  return saved;
}

int ChannelDocument::SaveImageQuietly() {
  // Works only when the database changed and an image path is known. No chunk choice is asked for;
  // the opened chunk is written.
  if (!db_.view.modified || imagePath_.empty()) return 0;
  const bool written =
      db_.view.userChunkLoaded ? WriteUserDatabaseIntoImage() : GenerateIntoImage();
  if (!written) return 0;
  if (!WriteImageBuffer(imagePath_)) return -1;
  db_.view.modified = false;
  return 1;
}

int ChannelDocument::ExportDefaultDbFromImage(const std::string& path) {
  // A generation that failed leaves the target as it was: no empty or partial file.
  const bool generated = GenerateIntoImage();
  const std::span<std::uint8_t> region = DefaultRegion();
  if (!generated || region.empty()) {
    imageBuffer_.clear();
    return 0;
  }
  // The file gets the region without its chunk header.
  const bool written = WriteFile(path, region.subspan(kChunkHeaderSize));
  imageBuffer_.clear();
  if (!written) return -1;
  db_.view.modified = false;
  return 1;
}

int ChannelDocument::WriteDefaultDbFile() {
  // The zeroed buffer starts with a generated chunk header, and the file is written from after it.
  std::vector<std::uint8_t> buffer(kDefaultDbFileBuffer, 0);
  const auto header = EncodeChunkHeader(GeneratedDefaultDbHeader());
  std::copy(header.begin(), header.end(), buffer.begin());
  if (!GenerateDefaultDatabase(db_, buffer)) return 0;
  if (!WriteFile(defaultDbPath_, std::span(buffer).subspan(kChunkHeaderSize))) return -1;
  db_.view.modified = false;
  return 1;
}

int ChannelDocument::SaveDefaultDbFile() {
  // An unmodified file is not rewritten.
  if (!db_.view.modified) return 0;
  return WriteDefaultDbFile();
}

int ChannelDocument::SaveDefaultDbFileAs() {
  const auto path = prompter_.ChooseSaveFile(kSaveDefaultDbFilter);
  if (!path) return 0;
  defaultDbPath_ = *path;
  db_.view.withoutOrder = LowerExtension(*path) != "df2";
  SetTitleFor(*path);
  return WriteDefaultDbFile();
}

std::string SaveQuestion(const std::string& file_name) {
  return "Save the changes to " + file_name + " before closing?";
}

bool ChannelDocument::AskToSave() {
  // With nothing open or nothing changed, the caller goes ahead without a question.
  if (!FileOpen() || !db_.view.modified) return true;
  const Answer answer =
      prompter_.AskYesNoCancel(SaveQuestion(fileName_), kAppTitle, kSaveQuestionWords);
  if (answer == Answer::Cancel) return false;
  // A save that wrote nothing keeps the file open and modified, so that the work is not lost.
  if (answer == Answer::Yes && Save() != 1) return false;
  // After No, as after a save, the document counts as unmodified, so a Close that follows does not
  // ask again.
  db_.view.modified = false;
  return true;
}

bool ChannelDocument::Close() {
  if (!FileOpen()) return true;
  if (!AskToSave()) return false;
  Forget();
  return true;
}

OpenedAs ChannelDocument::Open(const std::string& path) {
  const OpenedAs opened = OpenWithoutRewrite(path);
  if (opened == OpenedAs::DefaultDbFile) {
    // The file is rewritten at once in the form its first word asked for.
    db_.view.modified = true;
    // Save's result is not checked; the open counts as done.
    Save();
  }
  return opened;
}

OpenedAs ChannelDocument::OpenWithoutRewrite(const std::string& path) {
  if (!AskToSave()) return OpenedAs::Nothing;
  const std::string ext = LowerExtension(path);
  if (ext == "bin") {
    // Nothing is preselected, and the default chunk wins when both are ticked.
    const auto choice = prompter_.ChooseChunks("Load database config", {}, true);
    if (!choice) return OpenedAs::Nothing;
    bool opened = false;
    if (choice->defaultChunk) {
      opened = OpenImageDefaultChunk(path);
    } else if (choice->userChunk) {
      // Renumbering is on only while the user chunk opens.
      FlagScope renumber(db_.view.renumberOnRearrange, true);
      opened = OpenImageUserChunk(path);
    }
    if (!opened) return OpenedAs::Nothing;
    SetTitleFor(path);
    return OpenedAs::Image;
  }
  if (ext != "ddf" && ext != "df2") return OpenedAs::Nothing;
  // AskToSave above already settled the save question, so this Close does not ask again.
  Close();
  db_.view.withoutOrder = ext == "ddf";
  if (!OpenDefaultDbFile(path)) return OpenedAs::Nothing;
  SetTitleFor(path);
  return OpenedAs::DefaultDbFile;
}

int ChannelDocument::Save() {
  if (!imagePath_.empty()) {
    // An image is always saved with order numbers, whatever the last default-database file used.
    FlagScope with_order(db_.view.withoutOrder, false);
    return SaveImage();
  }
  if (!defaultDbPath_.empty()) return SaveDefaultDbFile();
  return 0;
}

int ChannelDocument::SaveAs() {
  if (!imagePath_.empty()) return SaveImageAs();
  if (!defaultDbPath_.empty()) return SaveDefaultDbFileAs();
  return 0;
}

void ChannelDocument::OpenUploadedImage(const std::string& path) {
  // Renumbering is switched on for this open and not restored here.
  db_.view.renumberOnRearrange = true;
  OpenImageUserChunk(path);
  SetTitleFor(path);
  // A database left modified by opening is written back to the image at once, without a prompt.
  if (db_.view.modified) SaveImageQuietly();
}

std::optional<std::string> ChannelDocument::ImageForDownload() {
  // Pending edits are saved first; the quiet save below covers a database that Save left modified.
  Save();
  if (imagePath_.empty()) {
    prompter_.ShowMessage("No File opened");
    return std::nullopt;
  }
  if (db_.view.modified) SaveImageQuietly();
  return imagePath_;
}

}  // namespace kestravin
