/*
 * Sets up the upload dialog's three steps, with a progress bar only under StartUploading. It hands
 * TransferDialog a job that owns the moved request and passes it to RunUpload.
 */
#include "ui/upload_dialog.hpp"

namespace kestravin {

UploadDialog::UploadDialog(UploadRequest request, Prompter& messages, QWidget* parent)
    : TransferDialog(tr("Upload (STB --> PC)"),
                     {JobStep::TestSerialPort, JobStep::StartUploading, JobStep::ParsingUserDb},
                     {JobStep::StartUploading}, messages, parent) {
  SetJob([request = std::move(request)](Prompter& prompter, const JobCallbacks& callbacks,
                                        const CancelToken& cancel) {
    return RunUpload(request, prompter, callbacks, cancel);
  });
}

}  // namespace kestravin
