// "Transfer Log": whether uploads and downloads record every byte of the line, and into which
// file; the log is written whole when a transfer ends.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;

namespace kestravin {

struct TransferLogSetting {
  bool on = false;
  QString path;
};

class TransferLogDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TransferLogDialog(const TransferLogSetting& setting, QWidget* parent = nullptr);

  // Off when no file is named.
  TransferLogSetting Setting() const;

 private:
  void Browse();

  QCheckBox* onBox_;
  QLineEdit* path_;
};

}  // namespace kestravin
