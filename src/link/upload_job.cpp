#include "link/upload_job.hpp"

#include "link/cancel_token.hpp"
#include "support/file_io.hpp"

namespace kestravin {
namespace {

constexpr std::string_view kWarning = "Warning";

class UploadRun {
 public:
  UploadRun(const UploadRequest& request, Prompter& prompter, const JobCallbacks& callbacks,
            const CancelToken& cancel)
      : request_(request),
        prompter_(prompter),
        callbacks_(callbacks),
        cancel_(cancel),
        link_(port_, prompter, cancel, request.link.timings, LinkRole::Upload) {
    port_.SetLog(request.link.log);
  }

  JobResult Run() {
    const bool ok = Steps();
    // A line that went away ends the job at once, and the user hears why.
    if (!ok && !cancel_.IsCancelled() && port_.HungUp()) {
      reason_ = port_.Problem().cause;
      prompter_.ShowMessage(reason_, "Error", MessageIcon::Error);
    }
    port_.Close();
    if (written_) return Result(JobOutcome::Done, {});
    if (cancel_.IsCancelled()) return Result(JobOutcome::Cancelled, "cancelled");
    if (!ok) {
      link_.Pause(500);
      return Result(JobOutcome::Failed, reason_.empty() ? link_.Failure() : reason_);
    }
    return Result(JobOutcome::Done, {});
  }

 private:
  bool Steps() {
    if (!link_.Pause(300)) return false;
    callbacks_.Shown(JobStep::TestSerialPort);
    if (request_.targetPath.empty()) return Refuse("Please enter file!", "no target file");
    // The target is only checked here: an existing file stays as it is, and a new one is not
    // made, until the image's CRC matched.
    if (IoResult writable = CheckWritable(request_.targetPath); !writable) {
      return Refuse("Can not open file!", writable.reason);
    }
    if (!link_.Connect(request_.link.device, request_.link.baud)) return false;
    callbacks_.Finished(JobStep::TestSerialPort);
    if (!link_.Pause(500)) return false;
    callbacks_.Shown(JobStep::StartUploading);
    Progress(0, 0, 0);
    const auto image = link_.Dump([this](int percent, std::uint64_t bytes, std::uint64_t total) {
      Progress(percent, bytes, total);
    });
    if (!image) return false;
    link_.Reboot();  // whether the receiver took it does not matter: the image is here
    callbacks_.Finished(JobStep::StartUploading);
    callbacks_.Shown(JobStep::ParsingUserDb);
    // The target is replaced last, after the last point a Cancel is taken: a Cancel before
    // leaves it as it was, and none comes after.
    if (!link_.Pause(1200)) return false;
    if (IoResult written = WriteFileAtomically(request_.targetPath, *image); !written) {
      return Refuse("Can not open file!", written.reason);
    }
    written_ = true;
    callbacks_.Finished(JobStep::ParsingUserDb);
    link_.Pause(500);
    return true;
  }

  bool Refuse(std::string_view text, std::string reason) {
    if (!cancel_.IsCancelled()) prompter_.ShowMessage(text, kWarning, MessageIcon::Warning);
    reason_ = std::move(reason);
    return false;
  }

  void Progress(int percent, std::uint64_t bytes, std::uint64_t total) {
    callbacks_.Report({JobStep::StartUploading, percent, bytes, total});
  }

  JobResult Result(JobOutcome outcome, std::string reason) const {
    std::string ending = "Upload finished: the receiver's flash is in " + request_.targetPath;
    if (outcome == JobOutcome::Cancelled) ending = "Cancelled: nothing was uploaded";
    if (outcome == JobOutcome::Failed) ending = "Upload failed: nothing was uploaded";
    return {outcome, std::move(reason), link_.Stats(), std::move(ending)};
  }

  const UploadRequest& request_;
  Prompter& prompter_;
  const JobCallbacks& callbacks_;
  const CancelToken& cancel_;
  ComPort port_;
  StbLink link_;
  std::string reason_;
  bool written_ = false;  // the target holds the new image
};

}  // namespace

JobResult RunUpload(const UploadRequest& request, Prompter& prompter, const JobCallbacks& callbacks,
                    const CancelToken& cancel) {
  return UploadRun(request, prompter, callbacks, cancel).Run();
}

}  // namespace kestravin
