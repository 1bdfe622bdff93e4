#include "ui/port_settings_dialog.hpp"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/core_text.hpp"
#include "ui/tab_order.hpp"

namespace kestravin {
namespace {

QComboBox* FixedList(const std::vector<std::string>& entries, int selected, QWidget* parent) {
  auto* list = new QComboBox(parent);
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
  fields->addRow(tr("Bits Rate"), FixedList(SerialPortForm::BitRates(), -1, this));
  fields->addRow(tr("Parity"), FixedList(SerialPortForm::Parities(), 0, this));
  fields->addRow(tr("Data Bits"), FixedList(SerialPortForm::DataBits(), -1, this));
  fields->addRow(tr("Stop Bits"), FixedList(SerialPortForm::StopBits(), 0, this));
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

int PortSettingsDialog::PortNumber() const {
  return SerialPortForm::NumberOf(choices_, port_->currentIndex());
}

}  // namespace kestravin
