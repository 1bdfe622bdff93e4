// "Download config": which database chunks go to the receiver, whether its flash is backed up
// first and into which file, whether the burnt chunks are read back, and how long all that
// should take at the line rate.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/chunk_choice.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace kestravin {

struct DownloadOptions {
  ChunkChoice chunks;
  std::string backupPath;  // empty: no backup
  bool verify = true;
};

class DownloadOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  // `file` is the upgrade image, for the estimate; `backupPath` the backup's offered name.
  DownloadOptionsDialog(std::vector<std::uint8_t> file, const QString& backupPath, int baud,
                        QWidget* parent = nullptr);

  DownloadOptions Options() const;
  QLabel* Estimate() const { return estimate_; }

 private:
  void OnClicked(ChunkBox box);
  void BrowseBackup();
  void Refresh();

  std::vector<std::uint8_t> file_;
  int baud_;
  ChunkChoice choice_{true, false};
  QCheckBox* defaultBox_;
  QCheckBox* userBox_;
  QCheckBox* backupBox_;
  QLineEdit* backupPath_;
  QCheckBox* verifyBox_;
  QLabel* estimate_;
};

}  // namespace kestravin
