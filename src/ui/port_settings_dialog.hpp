// "Configuration": the serial port the receiver is reached on. Only "COM Port" can be chosen;
// the other lists show the fixed line settings, and the dialog says why they are fixed.
// "Find Receiver" tries the offered ports one after the other, with a progress bar, and
// selects the one the receiver answered on.
#pragma once

#include <QDialog>

#include <thread>
#include <vector>

#include "link/cancel_token.hpp"
#include "link/serial_port_form.hpp"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace kestravin {

class PortSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  PortSettingsDialog(const SerialPortForm& form, QWidget* parent = nullptr);
  ~PortSettingsDialog() override;

  // The port number OK takes: the selected entry's, or 1 with none.
  int PortNumber() const;
  QComboBox* PortList() const { return port_; }
  QPushButton* FindButton() const { return find_; }
  QProgressBar* FindProgress() const { return progress_; }
  // What the search found, under the bar.
  QLabel* FindResult() const { return result_; }
  bool Searching() const { return worker_.joinable(); }
  // The rate the "Bits Rate" list shows, which the receiver's line runs at.
  int BaudRate() const;

 private:
  void FindReceiver();
  void Probed(std::size_t row);
  void SearchEnded(std::optional<std::size_t> row);

  std::vector<SerialPortChoice> choices_;
  QComboBox* port_ = nullptr;
  QPushButton* find_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* result_ = nullptr;
  CancelToken cancel_;
  std::thread worker_;
  QComboBox* rate_ = nullptr;
};

}  // namespace kestravin
