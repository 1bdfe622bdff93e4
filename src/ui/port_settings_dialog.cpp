/*
 * Builds the port dialog: a port list filled from the form's choices, disabled lists that only
 * display the fixed line settings, and a receiver search that probes ports on a worker thread.
 * FindReceiver starts the thread, which posts Probed from the probe callback and SearchEnded once
 * at the end, both queued so they run on the dialog's thread. SearchEnded joins the thread, so
 * Searching stays true until that queued call has run. The cancel token is shared with the worker,
 * and the destructor cancels and joins before the widgets go.
 */
#include "ui/port_settings_dialog.hpp"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "link/port_probe.hpp"
#include "ui/core_text.hpp"
#include "ui/tab_order.hpp"

namespace kestravin {
namespace {

// A negative `selected` picks the last entry, e.g. three entries and -1 select row 2; with no
// entries the index is -1 and nothing is selected. The list is disabled, so it only displays the
// value.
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
  // BaudRate reads back the text selected here, which is the last entry of BitRates.
  rate_ = FixedList(SerialPortForm::BitRates(), -1, baud, this);
  fields->addRow(tr("Bits Rate"), rate_);
  fields->addRow(tr("Parity"), FixedList(SerialPortForm::Parities(), 1, framing, this));
  fields->addRow(tr("Data Bits"), FixedList(SerialPortForm::DataBits(), -1, framing, this));
  fields->addRow(tr("Stop Bits"), FixedList(SerialPortForm::StopBits(), 0, framing, this));
  auto* why = new QLabel(baud + " " + framing, this);
  why->setObjectName("fixedSettings");
  why->setWordWrap(true);
  fields->addRow(why);
  find_ = new QPushButton(tr("Find Receiver"), this);
  // With no ports there is nothing to probe, and the bar's range would be 0 to 0.
  find_->setEnabled(!choices_.empty());
  connect(find_, &QPushButton::clicked, this, &PortSettingsDialog::FindReceiver);
  progress_ = new QProgressBar(this);
  // One step per choice: Probed sets row + 1, so the bar is full once the last row is probed.
  progress_->setRange(0, static_cast<int>(choices_.size()));
  progress_->setTextVisible(false);
  progress_->hide();
  result_ = new QLabel(this);
  result_->hide();
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(find_, 0, Qt::AlignLeft);
  layout->addWidget(progress_);
  layout->addWidget(result_);
  layout->addWidget(buttons);
  TabInLayoutOrder(this);
}

PortSettingsDialog::~PortSettingsDialog() {
  // Cancel before joining so a running search can stop early instead of finishing every probe.
  cancel_.Cancel();
  if (worker_.joinable()) worker_.join();
}

// The probes run on a worker: each may wait half a second for an echo.
void PortSettingsDialog::FindReceiver() {
  // A thread that is running, or has finished but not yet been joined by SearchEnded, blocks a
  // second start.
  if (worker_.joinable()) return;
  find_->setEnabled(false);
  progress_->setValue(0);
  progress_->show();
  result_->hide();
  // The worker captures its own copy of the paths and labels, so it never reads choices_ from
  // another thread.
  std::vector<PortEntry> ports;
  for (const SerialPortChoice& choice : choices_)
    ports.push_back({choice.path, choice.label});
  worker_ = std::thread([this, ports] {
    const auto found = kestravin::FindReceiver(ports, cancel_, [this](std::size_t row, auto&) {
      // Queued, because widgets may only be touched on the dialog's thread; the update runs there
      // later.
      QMetaObject::invokeMethod(
          this, [this, row] { Probed(row); }, Qt::QueuedConnection);
    });
    QMetaObject::invokeMethod(
        this, [this, found] { SearchEnded(found); }, Qt::QueuedConnection);
  });
}

void PortSettingsDialog::Probed(std::size_t row) {
  progress_->setValue(static_cast<int>(row) + 1);
}

void PortSettingsDialog::SearchEnded(std::optional<std::size_t> row) {
  // Joined on the dialog's thread after the worker's last post, so it returns promptly; afterwards
  // Searching is false and a new search may start.
  if (worker_.joinable()) worker_.join();
  progress_->setValue(progress_->maximum());
  find_->setEnabled(true);
  if (row) {
    // The found row indexes choices_, and port_ was filled from choices_ in the same order, so the
    // row maps straight onto the list.
    port_->setCurrentIndex(static_cast<int>(*row));
    result_->setText(tr("The receiver answered on %1.").arg(port_->currentText()));
  } else {
    result_->setText(tr("No receiver answered on any port."));
  }
  result_->show();
}

int PortSettingsDialog::BaudRate() const {
  // The entry's text is the rate itself; toInt gives 0 if it is not a number.
  return rate_->currentText().toInt();
}

int PortSettingsDialog::PortNumber() const {
  return SerialPortForm::NumberOf(choices_, port_->currentIndex());
}

}  // namespace kestravin
