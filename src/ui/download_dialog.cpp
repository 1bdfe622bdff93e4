#include "ui/download_dialog.hpp"

namespace kestravin {

DownloadDialog::DownloadDialog(DownloadRequest request, Prompter& messages, QWidget* parent)
    : TransferDialog("Download (PC --> STB)",
                     {JobStep::TestSerialPort, JobStep::CollectStbInfo, JobStep::DownloadToSdram,
                      JobStep::BurnToFlash},
                     {JobStep::DownloadToSdram, JobStep::BurnToFlash}, messages, parent) {
  SetJob([request = std::move(request)](Prompter& prompter, const JobCallbacks& callbacks,
                                        const CancelToken& cancel) {
    return RunDownload(request, prompter, callbacks, cancel);
  });
}

}  // namespace kestravin
