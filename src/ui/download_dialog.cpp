/*
 * Runs a download to the receiver under the shared transfer dialog, whose step list is built from
 * the request.
 */
#include "ui/download_dialog.hpp"

namespace kestravin {
namespace {

// The steps are fixed, with the backup added only when a backup path is set, and the reboot wait
// plus verification only when asked for. For example, backup off and verify on gives six steps.
std::vector<JobStep> Steps(const DownloadRequest& request) {
  std::vector<JobStep> steps = {JobStep::TestSerialPort};
  if (!request.backupPath.empty()) steps.push_back(JobStep::BackUpFlash);
  steps.insert(steps.end(),
               {JobStep::CollectStbInfo, JobStep::DownloadToSdram, JobStep::BurnToFlash});
  if (request.verify) steps.insert(steps.end(), {JobStep::AwaitReboot, JobStep::VerifyFlash});
  return steps;
}

}  // namespace

DownloadDialog::DownloadDialog(DownloadRequest request, Prompter& messages, QWidget* parent)
    : TransferDialog(tr("Download (PC --> STB)"), Steps(request),
                     {JobStep::BackUpFlash, JobStep::DownloadToSdram, JobStep::BurnToFlash,
                      JobStep::VerifyFlash},
                     messages, parent) {
  // Steps(request) has already read the request in the base initializer before the request is
  // moved into the job here.
  SetJob([request = std::move(request)](Prompter& prompter, const JobCallbacks& callbacks,
                                        const CancelToken& cancel) {
    return RunDownload(request, prompter, callbacks, cancel);
  });
}

}  // namespace kestravin
