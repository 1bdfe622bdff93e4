// "Upload (STB --> PC)": the receiver's whole flash into a file, under a progress dialog.
#pragma once

#include "link/upload_job.hpp"
#include "ui/transfer_dialog.hpp"

namespace kestravin {

class UploadDialog : public TransferDialog {
  Q_OBJECT

 public:
  UploadDialog(UploadRequest request, Prompter& messages, QWidget* parent = nullptr);
};

}  // namespace kestravin
