/*
 * Asks which database chunks to download and whether to back up and verify, and shows the
 * estimated time. choice_ holds the chunk choice. Every change of a box goes through Refresh,
 * which puts the chunk boxes back in line with choice_ and recomputes the estimate from the image,
 * the options and the line rate. Options reads the final state once the dialog is accepted.
 */
#include "ui/download_options_dialog.hpp"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "link/transfer_pace.hpp"
#include "ui/core_text.hpp"
#include "ui/tab_order.hpp"

namespace kestravin {
namespace {}  // namespace

DownloadOptionsDialog::DownloadOptionsDialog(std::vector<std::uint8_t> file,
                                             const QString& backupPath, int baud, QWidget* parent)
    : QDialog(parent),
      file_(std::move(file)),
      baud_(baud),
      defaultBox_(new QCheckBox(tr("Default Chunk"), this)),
      userBox_(new QCheckBox(tr("User Chunk"), this)),
      backupBox_(new QCheckBox(tr("Back up the receiver's flash first"), this)),
      backupPath_(new QLineEdit(backupPath, this)),
      verifyBox_(new QCheckBox(tr("Verify after burning"), this)),
      estimate_(new QLabel(this)) {
  setWindowTitle(CoreWord(kDownloadChunksCaption));
  auto* hint = new QLabel(CoreWord(ChunkQuestionHint(kDownloadChunksCaption)), this);
  hint->setObjectName("hint");
  hint->setWordWrap(true);
  backupPath_->setObjectName("backupPath");
  auto* browse = new QPushButton(tr("Browse..."), this);
  auto* backupRow = new QHBoxLayout;
  backupRow->addSpacing(20);
  backupRow->addWidget(backupPath_, 1);
  backupRow->addWidget(browse);
  estimate_->setObjectName("estimate");
  estimate_->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(defaultBox_);
  layout->addWidget(userBox_);
  layout->addWidget(hint);
  layout->addSpacing(8);
  layout->addWidget(backupBox_);
  layout->addLayout(backupRow);
  layout->addWidget(verifyBox_);
  layout->addSpacing(8);
  layout->addWidget(estimate_);
  layout->addWidget(buttons);
  setMinimumWidth(460);

  // These are set before the toggled handlers are connected; the Refresh at the end of the
  // constructor applies them.
  backupBox_->setChecked(true);
  verifyBox_->setChecked(true);
  // The connection uses clicked, not toggled, because clicked fires only for the user's click, so
  // Refresh's setChecked on these boxes does not come back here.
  connect(defaultBox_, &QCheckBox::clicked, this, [this] { OnClicked(ChunkBox::Default); });
  connect(userBox_, &QCheckBox::clicked, this, [this] { OnClicked(ChunkBox::User); });
  connect(backupBox_, &QCheckBox::toggled, this, [this] { Refresh(); });
  connect(verifyBox_, &QCheckBox::toggled, this, [this] { Refresh(); });
  connect(browse, &QPushButton::clicked, this, &DownloadOptionsDialog::BrowseBackup);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Refresh();
  // The tab order follows the layout, so it must be set after every widget has been added.
  TabInLayoutOrder(this);
}

DownloadOptions DownloadOptionsDialog::Options() const {
  // A checked backup with a blank or all-space path counts as no backup, since an empty path means
  // none.
  const bool backup = backupBox_->isChecked() && !backupPath_->text().trimmed().isEmpty();
  return {choice_, backup ? backupPath_->text().trimmed().toStdString() : std::string(),
          verifyBox_->isChecked()};
}

void DownloadOptionsDialog::OnClicked(ChunkBox box) {
  // ClickChunkBox decides the new choice, which may differ from the box's new check state; Refresh
  // then shows that choice.
  choice_ = ClickChunkBox(choice_, box, false);
  Refresh();
}

void DownloadOptionsDialog::BrowseBackup() {
  const QString path = QFileDialog::getSaveFileName(this, tr("Back up the receiver's flash"),
                                                    backupPath_->text(), tr("Bin File (*.bin)"));
  // Cancel returns an empty path, and the typed path is kept.
  if (!path.isEmpty()) backupPath_->setText(path);
}

void DownloadOptionsDialog::Refresh() {
  defaultBox_->setChecked(choice_.defaultChunk);
  userBox_->setChecked(choice_.userChunk);
  // The path box is usable only while backup is checked.
  backupPath_->setEnabled(backupBox_->isChecked());
  const DownloadEstimate estimate =
      EstimateDownload(file_, choice_, backupBox_->isChecked(), verifyBox_->isChecked(), baud_);
  estimate_->setText(CoreText(EstimateText(estimate, baud_)));
}

}  // namespace kestravin
