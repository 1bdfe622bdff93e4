#include "ui/port_settings_dialog.hpp"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/core_text.hpp"
#include "ui/tab_order.hpp"

namespace kestravin {
namespace {

QComboBox* FixedList(const std::vector<std::string>& entries, int selected, const QString& why,
                     QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->setToolTip(why);
  for (const std::string& entry : entries)
    list->addItem(CoreWord(entry));
  list->setCurrentIndex(selected < 0 ? list->count() - 1 : selected);
  list->setEnabled(false);
  return list;
}

}  // namespace

PortSettingsDialog::PortSettingsDialog(const SerialPortForm& form, QWidget* parent)
    : QDialog(parent), choices_(form.Choices()), port_(new QComboBox(this)) {
  setWindowTitle(tr("Configuration"));
  for (const SerialPortChoice& choice : choices_)
    port_->addItem(QString::fromStdString(choice.label));
  port_->setCurrentIndex(form.SelectedRow());
  auto* fields = new QFormLayout;
  fields->addRow(tr("COM Port"), port_);
  // The line runs 8E1: the parity shown is the one applied (even), not the list's first.
  const QString baud = tr("The receiver talks at %1 baud.").arg(kBaudRate);
  const QString framing = tr("The receiver's line uses 8 data bits, even parity and 1 stop bit.");
  rate_ = FixedList(SerialPortForm::BitRates(), -1, baud, this);
  fields->addRow(tr("Bits Rate"), rate_);
  fields->addRow(tr("Parity"), FixedList(SerialPortForm::Parities(), 1, framing, this));
  fields->addRow(tr("Data Bits"), FixedList(SerialPortForm::DataBits(), -1, framing, this));
  fields->addRow(tr("Stop Bits"), FixedList(SerialPortForm::StopBits(), 0, framing, this));
  auto* why = new QLabel(baud + " " + framing, this);
  why->setObjectName("fixedSettings");
  why->setWordWrap(true);
  fields->addRow(why);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(buttons);
  TabInLayoutOrder(this);
}

int PortSettingsDialog::BaudRate() const {
  return rate_->currentText().toInt();
}

int PortSettingsDialog::PortNumber() const {
  return SerialPortForm::NumberOf(choices_, port_->currentIndex());
}

}  // namespace kestravin
