// "Configuration": the serial port the receiver is reached on. Only "COM Port" can be chosen;
// the other lists show the fixed line settings, and the dialog says why they are fixed.
#pragma once

#include <QDialog>

#include "link/serial_port_form.hpp"

class QComboBox;

namespace kestravin {

class PortSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  PortSettingsDialog(const SerialPortForm& form, QWidget* parent = nullptr);

  // The port number OK takes: the selected entry's, or 1 with none.
  int PortNumber() const;
  QComboBox* PortList() const { return port_; }
  // The rate the "Bits Rate" list shows, which the receiver's line runs at.
  int BaudRate() const;

 private:
  std::vector<SerialPortChoice> choices_;
  QComboBox* port_ = nullptr;
  QComboBox* rate_ = nullptr;
};

}  // namespace kestravin
