// The open file and its channel database: opening an image through either database chunk or
// a default-database file, saving back into the image or the file, and the file commands of
// the main window (ask-to-save, close, open by extension, save, save as).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/channel_database.hpp"

namespace kestravin {

// Where the databases lie in the open image.
struct ImageLayout {
  std::uint64_t userChunkOffset = 0;
  std::uint64_t userDbOffset = 0;        // user-database region: chunk + 0x60000 + 128
  std::int64_t userDbSize = 0;           // user chunk length - 0x5FFF0
  std::uint64_t defaultChunkOffset = 0;  // default-database chunk
  std::uint64_t defaultChunkSize = 0;    // its distance to the next chunk
  bool userChunkFound = false;
};

enum class OpenedAs { Nothing, Image, DefaultDbFile };

inline constexpr const char* kOpenFilter =
    "Open Bin File(*.bin)|Default DB File With Order(*.df2)|Default DB File(*.ddf)";
inline constexpr const char* kSaveImageFilter =
    "Save Bin File(*.bin)|Default DB File With Order(*.df2)|Default DB File(*.ddf)";
inline constexpr const char* kSaveDefaultDbFilter =
    "Default DB File with order(*.df2)|Default DB File(*.ddf)|";

// "Save the changes to NAME before closing?", asked with Save, Discard and Cancel.
std::string SaveQuestion(const std::string& file_name);
inline constexpr AnswerWords kSaveQuestionWords{"Save", "Discard", "Cancel"};

class ChannelDocument {
 public:
  explicit ChannelDocument(Prompter& prompter) : prompter_(prompter), db_(prompter) {}

  ChannelDatabase& Database() { return db_; }
  const ChannelDatabase& Database() const { return db_; }
  const std::string& ImagePath() const { return imagePath_; }
  const std::string& DefaultDbPath() const { return defaultDbPath_; }
  const ImageLayout& Layout() const { return layout_; }
  bool FileOpen() const { return !imagePath_.empty() || !defaultDbPath_.empty(); }
  // "Kestravin", or "Kestravin - NAME" while a file is open.
  const std::string& Title() const { return title_; }
  // The database the file was opened through: an image's user database, or else the default
  // database (of an image, or a `*.ddf` / `*.df2`).
  ChunkChoice OpenedChunk() const;
  // "User database" or "Default database" while a file is open, for the status bar.
  std::string_view DatabaseLabel() const;
  // What is wrong in the file just opened, though it opened, shown as warnings, one a text: the
  // chunks of the image cut short, then the damage found in the user database.
  std::vector<std::string> OpenWarnings() const;

  // Opening. RecognizeImage walks the chain of the file at the image path; with `bytes` it
  // leaves the file's bytes there for the open to use.
  bool RecognizeImage(std::vector<std::uint8_t>* bytes = nullptr);
  bool OpenImageDefaultChunk(const std::string& path);
  bool OpenImageUserChunk(const std::string& path);
  // An image whose databases a new lineup will replace: opened as OpenImageDefaultChunk opens
  // it, its chunks found and checked, but of its default database only the format is read. Its
  // bytes are kept for the save that follows, which reads any other image again.
  bool OpenImageForNewLineup(const std::string& path);
  bool OpenDefaultDbFile(const std::string& path);
  // An empty default database that Save writes to `path` (a `*.df2` or `*.ddf`), for a lineup
  // built from another file.
  bool StartDefaultDbFile(const std::string& path);
  void BuildNavigatorFromDatabase();

  // Saving: 1 written, 0 nothing done, -1 the file could not be written.
  int SaveImage();
  int SaveImageAs();
  int SaveImageQuietly();
  int SaveDefaultDbFile();
  int SaveDefaultDbFileAs();
  int ExportDefaultDbFromImage(const std::string& path);
  bool WriteUserDatabaseIntoImage();
  int LoadImageBuffer();
  void FindDefaultRegion();
  // Save of an open image without the write: the bytes Save would write, with the databases
  // the chunk choice names; nothing when Save would write nothing.
  std::optional<std::vector<std::uint8_t>> SaveImageToMemory();

  // The main window's file commands.
  // SaveQuestion when the database was changed; false when the user cancelled, and then
  // nothing was saved or discarded.
  bool AskToSave();
  // Asks to save, then forgets the file; false (and the file stays open) on Cancel.
  bool Close();
  OpenedAs Open(const std::string& path);
  // Open, but a default-database file is left as it is: the caller writes it once, later.
  OpenedAs OpenWithoutRewrite(const std::string& path);
  int Save();
  int SaveAs();
  // SaveAs, then closed without a question: the records are left as the image has them, not
  // put back in order for editing, which a document dropped after its save does not need.
  int SaveAsAndClose();

  // After an upload into `path`: its user database is opened; the title names the file and a
  // changed database is written back, whatever the open's outcome.
  void OpenUploadedImage(const std::string& path);
  // Before a download: saves, then the image to send with its database written back; nothing
  // after "No File opened".
  std::optional<std::string> ImageForDownload();

 private:
  void Forget();
  bool OpenDefaultChunk(const std::string& path, bool read_lineup);
  void SetTitleFor(const std::string& path);
  bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes);
  // The default-database chunk of the image buffer: 128 header bytes and the area after.
  std::span<std::uint8_t> DefaultRegion();
  bool GenerateIntoImage();
  // Writes through the atomic writer; a failure is shown with its reason.
  bool WriteFile(const std::string& path, std::span<const std::uint8_t> bytes);
  bool WriteImageBuffer(const std::string& path);
  // Asks which databases to save and puts them into the image buffer; false when nothing
  // is to be written.
  bool PutChosenChunksIntoImage();
  int WriteDefaultDbFile();
  // Gives satellite items and their TP items their service lists from the database.
  void AssignServiceLists(const std::vector<ItemId>& satellites);
  void AssignServiceLists(ItemId satellite, NodeServiceList services);
  void RebuildServiceLists(const std::vector<int>& slot_map);
  void RestampUserChunk();
  bool RestoreAfterPack(const std::vector<int>& slot_map);

  Prompter& prompter_;
  ChannelDatabase db_;
  std::string imagePath_;
  std::string defaultDbPath_;
  std::string readCause_;  // why the last read failed or gave nothing; empty when it did not
  std::string title_ = "Kestravin";
  std::vector<std::string> openWarnings_;  // the user database's damage
  std::string fileName_;                   // the name the title shows
  ImageLayout layout_;
  std::vector<std::string> imageWarnings_;  // chunks cut short
  std::vector<std::uint8_t> imageBuffer_;
  std::uint64_t defaultRegionBegin_ = 0;  // of the area, after the 128-byte header
  std::uint64_t defaultRegionEnd_ = 0;
  bool restoreAfterSave_ = true;  // the records put back in order after a save packed them
  bool imageKept_ = false;        // imageBuffer_ holds the image as opened, for the next save
};

// The extension of a path in lower case, without the dot; empty when there is none.
std::string LowerExtension(const std::string& path);

// Whether Open takes the file, by its extension: a flash image or a default-database file.
bool OpensAsDocument(const std::string& path);

}  // namespace kestravin
