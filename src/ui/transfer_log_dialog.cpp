/*
 * Edits a TransferLogSetting. A checkbox turns recording on, a line edit holds the log path, and
 * Browse fills that edit from a save-file dialog. The constructor loads the given setting into the
 * widgets. Setting() reads them back after the dialog closes: it trims the path and reports off
 * whenever the path is blank.
 */
#include "ui/transfer_log_dialog.hpp"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/tab_order.hpp"

namespace kestravin {

TransferLogDialog::TransferLogDialog(const TransferLogSetting& setting, QWidget* parent)
    : QDialog(parent),
      onBox_(new QCheckBox(tr("Record every byte of the line during a transfer"), this)),
      path_(new QLineEdit(setting.path, this)) {
  setWindowTitle(tr("Transfer Log"));
  path_->setObjectName("logPath");
  auto* browse = new QPushButton(tr("Browse..."), this);
  auto* row = new QHBoxLayout;
  row->addWidget(path_, 1);
  row->addWidget(browse);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(onBox_);
  layout->addLayout(row);
  layout->addWidget(buttons);
  setMinimumWidth(420);
  // The path box is enabled only while recording is checked. Connecting before setChecked below
  // lets the initial check reach the box.
  connect(onBox_, &QCheckBox::toggled, path_, &QWidget::setEnabled);
  connect(browse, &QPushButton::clicked, this, &TransferLogDialog::Browse);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  onBox_->setChecked(setting.on);
  // setChecked emits toggled only when the state changes, and a new checkbox starts unchecked. An
  // off setting therefore sends no signal, and this line is what disables the path.
  path_->setEnabled(setting.on);
  TabInLayoutOrder(this);
}

TransferLogSetting TransferLogDialog::Setting() const {
  const QString path = path_->text().trimmed();
  // A checked box with a blank path still yields off; for example "  " trims to empty. The trimmed
  // path is returned either way.
  return {onBox_->isChecked() && !path.isEmpty(), path};
}

void TransferLogDialog::Browse() {
  const QString path = QFileDialog::getSaveFileName(this, tr("Transfer Log"), path_->text(),
                                                    tr("Log File (*.log);;All Files (*)"));
  // A cancelled file dialog returns an empty string, which leaves the typed path as it was.
  if (!path.isEmpty()) path_->setText(path);
}

}  // namespace kestravin
