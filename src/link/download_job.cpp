#include "link/download_job.hpp"

#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "image/chunk_header.hpp"
#include "link/cancel_token.hpp"
#include "link/download_plan.hpp"
#include "link/flash_check.hpp"
#include "support/file_io.hpp"

namespace kestravin {
namespace {

constexpr std::string_view kError = "Error";
constexpr std::string_view kStoppingAfterBurn = "Stopping after the burn…";
// The upgrade file must be readable at the version text of its first chunk's header.
constexpr std::size_t kVersionTextEnd = 32 + 16;

std::string Hex(std::uint32_t id) {
  char text[11];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(id));
  return text;
}

std::string ChunkWords(std::uint32_t id) {
  if (id == kDefaultDbChunkId) return "default database chunk (" + Hex(id) + ")";
  if (id == kUserDbChunkId) return "user database chunk (" + Hex(id) + ")";
  return "chunk " + Hex(id);
}

class DownloadRun {
 public:
  DownloadRun(const DownloadRequest& request, Prompter& prompter, const JobCallbacks& callbacks,
              const CancelToken& cancel)
      : request_(request),
        prompter_(prompter),
        callbacks_(callbacks),
        cancel_(cancel),
        link_(port_, prompter, cancel, request.link.timings, LinkRole::Download) {
    port_.SetLog(request.link.log);
  }

  JobResult Run() {
    // Once the receiver has rebooted with its new flash, a late Cancel changes nothing.
    if (Steps()) return Result(JobOutcome::Done, {}, DoneLine());
    // A burn that was sent is never cut short, so a Cancel ends either before it or after it.
    if ((cancel_.IsCancelled() && (!burning_ || burnt_)) || declined_) {
      // The receiver drops the image it was assembling on the exit sequence.
      if (port_.IsOpen()) link_.SendExit();
      return Result(JobOutcome::Cancelled, "cancelled",
                    burnt_ ? "Cancelled after the burn: the " + ChosenWords() +
                                 (BothChosen() ? " were" : " was") + " burnt, not verified"
                           : "Cancelled: the receiver's flash is unchanged");
    }
    // A line that went away ends the job at once, and the user hears why.
    if (ending_.empty() && port_.HungUp()) {
      reason_ = port_.Problem().cause;
      prompter_.ShowMessage(reason_, kError, MessageIcon::Error);
    }
    port_.Close();
    link_.Pause(500);
    std::string reason = reason_.empty() ? link_.Failure() : reason_;
    std::string ending = ending_;
    if (ending.empty()) {
      ending = burning_ ? "Download failed: the burn did not finish"
                        : "Download failed: the receiver's flash is unchanged";
    }
    return Result(JobOutcome::Failed, std::move(reason), std::move(ending));
  }

 private:
  bool Steps() {
    if (!link_.Pause(200)) return false;
    if (!ReadUpgradeFile()) return false;
    const auto onOpened = [this] { callbacks_.Shown(JobStep::TestSerialPort); };
    if (!link_.Connect(request_.link.device, request_.link.baud, onOpened)) return false;
    callbacks_.Finished(JobStep::TestSerialPort);
    if (!link_.Pause(100)) return false;
    if (!request_.backupPath.empty() && (!BackUp() || !BurnConfirmed())) return false;
    if (!CollectInfo()) return false;
    if (!link_.SetAddress(table_.entries.front().next)) return false;
    if (!DownloadToSdram()) return false;
    if (cancel_.IsCancelled()) return false;  // a Cancel before "burn" still leaves the flash
    burning_ = true;
    if (!BurnToFlash()) return false;
    burnt_ = true;
    if (!link_.Pause(1000)) return false;
    link_.Reboot();
    return !request_.verify || Verify();
  }

  // The burnt chunks read back from the receiver once it is up again.
  bool Verify() {
    callbacks_.Shown(JobStep::AwaitReboot);
    if (!AwaitRestart()) {
      if (cancel_.IsCancelled()) return false;
      reason_ = "the receiver did not answer after the reboot";
      ending_ = "The receiver did not come back: the burn finished but was not verified";
      return Refuse("The receiver did not answer after the reboot!", kError, MessageIcon::Error,
                    reason_);
    }
    callbacks_.Finished(JobStep::AwaitReboot);
    const auto dump = DumpFlash(JobStep::VerifyFlash);
    if (!dump) {
      reason_ = "the verification's dump failed (" + link_.Failure() + ")";
      ending_ = "Verification failed: the burn finished but was not verified";
      return false;
    }
    link_.Reboot();  // out of the monitor again, as after an upload
    if (cancel_.IsCancelled()) return false;
    if (const auto mismatch = FirstMismatch(sent_, table_, *dump)) return Differs(*mismatch, *dump);
    callbacks_.Finished(JobStep::VerifyFlash);
    callbacks_.Note("Verified: " + VerifiedWords());
    return true;
  }

  // The same identification as at the start, tried again and again until the receiver
  // answers or the time-out runs out; the line may be gone for a while.
  bool AwaitRestart() {
    const auto deadline =
        std::chrono::steady_clock::now() + request_.link.timings.Budget(kRestartBudget);
    while (std::chrono::steady_clock::now() < deadline) {
      if (!link_.Pause(500)) return false;
      if (!port_.IsOpen() && !port_.Open(request_.link.device, request_.link.baud)) continue;
      if (link_.Identify()) return true;
      if (cancel_.IsCancelled()) return false;
      if (port_.HungUp()) {
        port_.Close();
      } else {
        port_.WriteByte('\r');
      }
    }
    port_.Close();
    return false;
  }

  bool Differs(const ChunkMismatch& mismatch, const std::vector<std::uint8_t>& dump) {
    const std::string name = ChunkName(mismatch.id);
    if (mismatch.offset) {
      char at[16];
      std::snprintf(at, sizeof at, "0x%06zX", *mismatch.offset);
      reason_ = "Verification failed: the " + name + " differs at offset " + at;
    } else {
      reason_ = "Verification failed: the receiver's flash has no " + name;
    }
    ending_ = reason_;
    const std::string kept = VerifyDumpPath(request_.filePath);
    if (WriteFileAtomically(kept, dump)) {
      callbacks_.Note("The receiver's flash as read back is kept in " + kept);
    }
    return false;
  }

  std::string VerifiedWords() const {
    std::string words;
    for (const FileChunkEntry& e : table_.entries) {
      if (!e.selected) continue;
      words += (words.empty() ? "" : ", ") + ChunkName(e.id);
    }
    return words;
  }

  // Everything about the file is settled before the receiver hears a byte.
  bool ReadUpgradeFile() {
    if (request_.filePath.empty()) {
      return Refuse("Please enter file!", "Warning", MessageIcon::Warning, "no upgrade file");
    }
    if (!ReadWholeFile(request_.filePath, file_)) {
      return Refuse("Can not open file!", kError, MessageIcon::Error,
                    "cannot read " + request_.filePath);
    }
    table_ = ReadFileChunkTable(file_);
    sent_ = file_;
    if (table_.problem == FileTableProblem::InvalidChain) {
      return Refuse("The upgrade file is not a valid chunk chain!", kError, MessageIcon::Error,
                    "invalid chunk chain");
    }
    if (table_.problem == FileTableProblem::TooManyChunks) {
      return Refuse("The upgrade file has more than 16 chunks!", kError, MessageIcon::Error,
                    "more than 16 chunks");
    }
    SelectChunks(table_, request_.chunks);
    if (request_.chunks.defaultChunk && !HasSelected(kDefaultDbChunkId)) {
      return Refuse("The upgrade file has no default database chunk!", kError, MessageIcon::Error,
                    "no default database chunk in the file");
    }
    if (request_.chunks.userChunk && !HasSelected(kUserDbChunkId)) {
      return Refuse("The upgrade file has no user database chunk!", kError, MessageIcon::Error,
                    "no user database chunk in the file");
    }
    if (!request_.chunks.defaultChunk && !request_.chunks.userChunk) {
      reason_ = "no chunk chosen";
      return false;
    }
    // A chunk without a checksum may claim more bytes than the file has; the receiver must
    // not be told a count that the file cannot deliver.
    for (const FileChunkEntry& e : table_.entries) {
      if (e.selected && e.offset + e.length + 16 > file_.size()) {
        return Refuse("Read file error!", kError, MessageIcon::Error,
                      "the " + ChunkWords(e.id) + " runs past the end of the file");
      }
    }
    return true;
  }

  // The receiver's whole flash, dumped as `step` with its bar.
  std::optional<std::vector<std::uint8_t>> DumpFlash(JobStep step) {
    callbacks_.Shown(step);
    Progress(step, 0, 0, 0);
    return link_.Dump([this, step](int percent, std::uint64_t bytes, std::uint64_t total) {
      Progress(step, percent, bytes, total);
    });
  }

  // The whole flash as Upload dumps it, written before the receiver is told anything else.
  bool BackUp() {
    const auto image = DumpFlash(JobStep::BackUpFlash);
    if (!image) {
      reason_ = "the backup failed (" + link_.Failure() + "); nothing was burnt";
      ending_ = "Backup failed: the receiver's flash is unchanged";
      return false;
    }
    if (const auto written = WriteFileAtomically(request_.backupPath, *image); !written) {
      ending_ = "Backup failed: the receiver's flash is unchanged";
      return Refuse("Can not write the backup file!", kError, MessageIcon::Error,
                    "cannot write the backup: " + written.reason + "; nothing was burnt");
    }
    callbacks_.Finished(JobStep::BackUpFlash);
    callbacks_.Note("Backup of the receiver's flash written to " + request_.backupPath);
    return link_.Pause(100);
  }

  bool BothChosen() const { return request_.chunks.defaultChunk && request_.chunks.userChunk; }

  // The user, shown what the burn will change, may still say no.
  bool BurnConfirmed() {
    if (!request_.beforeBurn || request_.beforeBurn(request_.backupPath)) return true;
    declined_ = true;
    return false;
  }

  std::string ChosenWords() const {
    if (BothChosen()) return "default and user database";
    return request_.chunks.userChunk ? "user database" : "default database";
  }

  std::string DoneLine() const {
    return "Download finished: " + ChosenWords() + " burnt" + (request_.verify ? ", verified" : "");
  }

  bool HasSelected(std::uint32_t id) const {
    for (const FileChunkEntry& e : table_.entries) {
      if (e.selected && e.id == id) return true;
    }
    return false;
  }

  bool CollectInfo() {
    callbacks_.Shown(JobStep::CollectStbInfo);
    const auto info = link_.QueryInfo();
    if (!info || file_.size() < kVersionTextEnd) {
      if (!cancel_.IsCancelled()) prompter_.ShowMessage("Command_version failed");
      reason_ = "Command_version failed: " + link_.Failure();
      return false;
    }
    info_ = *info;
    plan_ = BuildPlan(table_, info_);
    if (!plan_.missing.empty()) {
      const std::uint32_t id = table_.entries[plan_.missing.front()].id;
      const std::string words = ChunkWords(id);
      return Refuse("The receiver has no " + words + "!", kError, MessageIcon::Error,
                    "the receiver has no " + words);
    }
    if (!PlanFits(plan_, info_)) {
      reason_ = "the new image does not fit the receiver's flash";
      return false;
    }
    if (!link_.Pause(100)) return false;
    callbacks_.Finished(JobStep::CollectStbInfo);
    return link_.Pause(100);
  }

  bool DownloadToSdram() {
    callbacks_.Shown(JobStep::DownloadToSdram);
    Progress(JobStep::DownloadToSdram, 0, 0, plan_.transferTotal);
    running_ = 0;
    lastPercent_ = 0;
    for (std::size_t p = 1; p < plan_.entries.size(); ++p) {
      const PlanEntry& e = plan_.entries[p];
      const bool ok = e.kind == PlanKind::Move ? Move(e) : Transfer(e);
      if (!ok) return false;
    }
    callbacks_.Finished(JobStep::DownloadToSdram);
    return true;
  }

  bool Move(const PlanEntry& e) {
    const ChunkRecord& chunk = info_.chunks[e.index];
    if (!link_.MoveChunk(chunk.id, e.slotSize)) return false;
    Advance(std::uint64_t{chunk.length} + 16);
    return true;
  }

  bool Transfer(const PlanEntry& e) {
    const FileChunkEntry& chunk = table_.entries[e.index];
    const std::uint64_t count = std::uint64_t{chunk.length} + 16;
    if (!link_.StartTransfer(static_cast<std::uint32_t>(count))) return false;
    // The chunk is read from the file again, as it is now, right before it is sent.
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(request_.filePath, bytes)) {
      return Refuse("Can not open file!", kError, MessageIcon::Error,
                    "cannot read " + request_.filePath);
    }
    if (chunk.offset > bytes.size() || count > bytes.size() - chunk.offset) {
      return Refuse("Read file error!", kError, MessageIcon::Error, "short read of a chunk");
    }
    const auto span = std::span<const std::uint8_t>(bytes).subspan(chunk.offset, count);
    sent_ = bytes;  // what the verification compares with
    if (!link_.Pause(100)) return false;
    return link_.SendBlocks(span, [this](std::size_t accepted) { Advance(accepted); });
  }

  // The bar moves only forward, and only when the whole percentage grows.
  void Advance(std::uint64_t bytes) {
    running_ += bytes;
    const std::uint64_t total = plan_.transferTotal;
    std::uint64_t percent = total == 0 ? 0 : running_ * 100 / total;
    if (percent > 100) percent = 0;
    if (static_cast<int>(percent) <= lastPercent_) return;
    lastPercent_ = static_cast<int>(percent);
    Progress(JobStep::DownloadToSdram, lastPercent_, running_, total);
  }

  bool BurnToFlash() {
    callbacks_.Shown(JobStep::BurnToFlash);
    Progress(JobStep::BurnToFlash, 0, 0, plan_.layoutTotal);
    const auto progress = [this](int percent, std::uint64_t bytes, std::uint64_t total) {
      Progress(JobStep::BurnToFlash, percent, bytes, total);
    };
    const auto held = [this] { callbacks_.Note(kStoppingAfterBurn); };
    if (!link_.Burn(static_cast<std::uint32_t>(plan_.layoutTotal), progress, held)) {
      prompter_.ShowMessage("burn error!");
      reason_ = "burn error: " + link_.Failure();
      return false;
    }
    callbacks_.Finished(JobStep::BurnToFlash);
    return true;
  }

  bool Refuse(std::string_view text, std::string_view title, MessageIcon icon, std::string reason) {
    if (!cancel_.IsCancelled()) prompter_.ShowMessage(text, title, icon);
    reason_ = std::move(reason);
    return false;
  }

  void Progress(JobStep step, int percent, std::uint64_t bytes, std::uint64_t total) {
    callbacks_.Report({step, percent, bytes, total});
  }

  JobResult Result(JobOutcome outcome, std::string reason, std::string ending) const {
    return {outcome, std::move(reason), link_.Stats(), std::move(ending)};
  }

  const DownloadRequest& request_;
  Prompter& prompter_;
  const JobCallbacks& callbacks_;
  const CancelToken& cancel_;
  ComPort port_;
  StbLink link_;
  std::vector<std::uint8_t> file_;
  std::vector<std::uint8_t> sent_;  // the file as it was when its last chunk went out
  FileChunkTable table_;
  StbInfo info_;
  DownloadPlan plan_;
  std::uint64_t running_ = 0;
  int lastPercent_ = 0;
  std::string reason_;
  std::string ending_;     // set where a failure has its own end line
  bool burning_ = false;   // "burn" was sent
  bool burnt_ = false;     // the receiver reported the burn finished
  bool declined_ = false;  // the user chose not to burn after the backup
};

}  // namespace

JobResult RunDownload(const DownloadRequest& request, Prompter& prompter,
                      const JobCallbacks& callbacks, const CancelToken& cancel) {
  return DownloadRun(request, prompter, callbacks, cancel).Run();
}

}  // namespace kestravin
