#include "ui/service_dialog.hpp"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "ui/character_limit.hpp"
#include "ui/form_widgets.hpp"

namespace kestravin {

ServiceDialog::ServiceDialog(ServiceForm& form, QWidget* parent) : QDialog(parent), form_(form) {
  setWindowTitle(tr("Program Information"));
  for (QLineEdit*& box : boxes_)
    box = new QLineEdit(this);
  LimitCharacters(Box(kChannelNameBox), kChannelNameLimit);
  for (ServiceBox number :
       {kServiceIdBox, kVideoPidBox, kAudio1Box, kAudio2Box, kAudio3Box, kPcrPidBox}) {
    AcceptNumbersOnly(Box(number));
  }
  type_ = NewChoiceList(kChannelTypes, this);
  scramble_ = NewChoiceList(kScrambleChoices, this);
  auto* groups = new QHBoxLayout;
  groups->setSpacing(2);
  for (int k = 0; k < 8; ++k) {
    auto* button = new QPushButton(QString::number(k + 1), this);
    button->setCheckable(true);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance("88") + 16);
    // The default style draws a pressed button barely darker than a raised one.
    button->setStyleSheet(
        "QPushButton:checked { background-color: palette(highlight); color: "
        "palette(highlighted-text); border: 1px solid palette(shadow); border-radius: 3px; "
        "font-weight: bold; }");
    groups->addWidget(button);
    favorites_[static_cast<std::size_t>(k)] = button;
  }
  groups->addStretch();

  auto* fields = new QFormLayout;
  fields->addRow(tr("Channel Name"), Box(kChannelNameBox));
  fields->addRow(tr("Channel Type"), type_);
  fields->addRow(tr("Service ID"), Box(kServiceIdBox));
  fields->addRow(tr("Video Pid"), Box(kVideoPidBox));
  fields->addRow(tr("Audio Pid1"), Box(kAudio1Box));
  fields->addRow(tr("Audio Pid2"), Box(kAudio2Box));
  fields->addRow(tr("Audio Pid3"), Box(kAudio3Box));
  fields->addRow(tr("PCR Pid"), Box(kPcrPidBox));
  fields->addRow(tr("Favorite Groups"), groups);
  fields->addRow(tr("Scramble"), scramble_);

  LayOutFormDialog(this, fields, {"OK", "Cancel", "Reset"}, [this] {
    form_.Reset();
    ShowValues();
  });
  connect(type_, &QComboBox::activated, this, [this](int row) {
    TakeValues();
    form_.ChooseType(row);
    ShowValues();
  });
  connect(Box(kServiceIdBox), &QLineEdit::textEdited, this, [this] {
    form_.ServiceIdEdited();
    Box(kVideoPidBox)->setEnabled(form_.values.videoPidEnabled);
  });
  ShowValues();
}

void ServiceDialog::ShowValues() {
  const ServiceValues& v = form_.values;
  const std::pair<ServiceBox, const std::string*> texts[] = {
      {kChannelNameBox, &v.name}, {kServiceIdBox, &v.serviceId}, {kVideoPidBox, &v.videoPid},
      {kAudio1Box, &v.audio1},    {kAudio2Box, &v.audio2},       {kAudio3Box, &v.audio3},
      {kPcrPidBox, &v.pcrPid}};
  for (const auto& [box, text] : texts)
    Box(box)->setText(ToQt(*text));
  SelectChoice(type_, v.typeRow);
  SelectChoice(scramble_, v.scrambleRow);
  for (int k = 0; k < 8; ++k)
    favorites_[static_cast<std::size_t>(k)]->setChecked(v.favorites & (1u << k));
  type_->setEnabled(v.typeEnabled);
  Box(kVideoPidBox)->setEnabled(v.videoPidEnabled);
}

void ServiceDialog::TakeValues() {
  ServiceValues& v = form_.values;
  const std::pair<ServiceBox, std::string*> texts[] = {
      {kChannelNameBox, &v.name}, {kServiceIdBox, &v.serviceId}, {kVideoPidBox, &v.videoPid},
      {kAudio1Box, &v.audio1},    {kAudio2Box, &v.audio2},       {kAudio3Box, &v.audio3},
      {kPcrPidBox, &v.pcrPid}};
  for (const auto& [box, text] : texts)
    *text = FromQt(Box(box)->text());
  v.typeRow = type_->currentIndex();
  v.scrambleRow = scramble_->currentIndex();
  v.favorites = 0;
  for (int k = 0; k < 8; ++k) {
    if (favorites_[static_cast<std::size_t>(k)]->isChecked())
      v.favorites |= static_cast<std::uint8_t>(1u << k);
  }
}

void ServiceDialog::accept() {
  TakeValues();
  if (FormAccepts(this, form_, {boxes_.begin(), boxes_.end()})) QDialog::accept();
}

}  // namespace kestravin
