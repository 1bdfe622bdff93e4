// "Download (PC --> STB)": the chosen database chunks of an image into the receiver, which
// burns them, under a progress dialog; the backup before and the verification after are steps
// of their own when asked for.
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
