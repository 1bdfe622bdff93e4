/*
 * Runs the service dialog over a ServiceForm, with seven text boxes, type and scramble lists, and
 * eight checkable buttons for favorite groups. ShowValues writes the form's values into the
 * widgets and TakeValues reads them back, holding the favorites as one bit per group. Changing the
 * type takes the entries, lets the form act and shows the result. FieldRows is static so another
 * dialog can lay out the same rows with its own widgets.
 */
#include "ui/service_dialog.hpp"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "ui/character_limit.hpp"
#include "ui/form_widgets.hpp"

namespace kestravin {

QFormLayout* ServiceDialog::FieldRows(const std::array<QLineEdit*, 7>& boxes, QWidget* type,
                                      QLayout* groups, QWidget* scramble) {
  // Looks a box up in the caller's array by its ServiceBox index.
  const auto box = [&boxes](ServiceBox b) { return boxes[static_cast<std::size_t>(b)]; };
  auto* fields = new QFormLayout;
  fields->addRow(tr("Channel Name"), box(kChannelNameBox));
  fields->addRow(tr("Channel Type"), type);
  fields->addRow(tr("Service ID"), box(kServiceIdBox));
  fields->addRow(tr("Video Pid"), box(kVideoPidBox));
  fields->addRow(tr("Audio Pid1"), box(kAudio1Box));
  fields->addRow(tr("Audio Pid2"), box(kAudio2Box));
  fields->addRow(tr("Audio Pid3"), box(kAudio3Box));
  fields->addRow(tr("PCR Pid"), box(kPcrPidBox));
  fields->addRow(tr("Favorite Groups"), groups);
  fields->addRow(tr("Scramble"), scramble);
  return fields;
}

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
  // Groups are labelled 1 to 8; button k stands for bit k of favorites.
  for (int k = 0; k < 8; ++k) {
    auto* button = new QPushButton(QString::number(k + 1), this);
    button->setCheckable(true);
    // Wide enough for two digits plus padding, so all eight buttons share one width.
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

  LayOutFormDialog(this, FieldRows(boxes_, type_, groups, scramble_), {"OK", "Cancel", "Reset"},
                   [this] {
                     form_.Reset();
                     ShowValues();
                   });
  // Entries are taken first because ShowValues overwrites every box after ChooseType.
  connect(type_, &QComboBox::activated, this, [this](int row) {
    TakeValues();
    form_.ChooseType(row);
    ShowValues();
  });
  // textEdited fires only on user typing, not on setText, so ShowValues filling the box does not
  // call ServiceIdEdited.
  connect(Box(kServiceIdBox), &QLineEdit::textEdited, this, [this] {
    form_.ServiceIdEdited();
    // After a service ID edit the form decides whether the video PID box stays editable.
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
  // Cleared first and then rebuilt from the buttons, so unchecked groups end up as 0 bits.
  v.favorites = 0;
  for (int k = 0; k < 8; ++k) {
    if (favorites_[static_cast<std::size_t>(k)]->isChecked())
      v.favorites |= static_cast<std::uint8_t>(1u << k);
  }
}

void ServiceDialog::accept() {
  TakeValues();
  // The dialog closes as accepted only when FormAccepts approves; otherwise it stays open.
  if (FormAccepts(this, form_, {boxes_.begin(), boxes_.end()})) QDialog::accept();
}

}  // namespace kestravin
