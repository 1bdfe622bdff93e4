// "Download (PC --> STB)": the chosen database chunks of an image into the receiver, which
// burns them, under a progress dialog.
#pragma once

#include "link/download_job.hpp"
#include "ui/transfer_dialog.hpp"

namespace kestravin {

class DownloadDialog : public TransferDialog {
  Q_OBJECT

 public:
  DownloadDialog(DownloadRequest request, Prompter& messages, QWidget* parent = nullptr);
};

}  // namespace kestravin
