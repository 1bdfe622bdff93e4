/*
 * Edits a SatelliteForm: ShowValues copies the form's values into the boxes and lists, and
 * TakeValues copies them back. A change of LNB type first takes the current entries, lets the form
 * act, then shows everything again, so typed text survives. OK takes the values and closes only if
 * the form accepts them, and Reset restores the form and redisplays it.
 */
#include "ui/satellite_dialog.hpp"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/character_limit.hpp"
#include "ui/form_widgets.hpp"

namespace kestravin {

SatelliteDialog::SatelliteDialog(SatelliteForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
  setWindowTitle(tr("Satellite Information"));
  // Every slot of boxes_ is filled here, before Box is used below.
  for (QLineEdit*& box : boxes_)
    box = new QLineEdit(this);
  LimitCharacters(Box(kSatelliteNameBox), kSatelliteNameLimit);
  AcceptNumbersOnly(Box(kPositionBox));
  AcceptNumbersOnly(Box(kLongitudeBox), true);
  lnb_ = NewChoiceList(kLnbTypes, this);
  low_ = NewChoiceList(kLnbFrequencies, this);
  // Left empty unlike the other lists: ShowValues fills or empties it from the form each time.
  high_ = new QComboBox(this);
  eastWest_ = NewChoiceList(kEastWest, this);
  diseqc_ = NewChoiceList(DiseqcChoices(), this);
  k22_ = NewChoiceList(kTone22k, this);
  v12_ = NewChoiceList(kVolt12, this);
  toneburst_ = NewChoiceList(kToneburst, this);
  auto* longitude = new QHBoxLayout;
  longitude->addWidget(Box(kLongitudeBox));
  // A fixed label beside the box showing the longitude's expected format.
  longitude->addWidget(new QLabel("###.#", this));

  auto* fields = new QFormLayout;
  fields->addRow(tr("Satellite Name"), Box(kSatelliteNameBox));
  fields->addRow(tr("LNB Type"), lnb_);
  fields->addRow(tr("First Frequency"), low_);
  fields->addRow(tr("Second Frequency"), high_);
  fields->addRow(tr("Satellite Position"), Box(kPositionBox));
  fields->addRow(tr("Satellite Longitude"), longitude);
  fields->addRow(tr("East / West Flag"), eastWest_);
  fields->addRow(tr("DiSEqC"), diseqc_);
  fields->addRow(tr("22K"), k22_);
  fields->addRow(tr("0 / 12V"), v12_);
  fields->addRow(tr("Toneburst"), toneburst_);

  // Reset shows the form's reset values without taking the entries first, so typed text is
  // discarded.
  LayOutFormDialog(this, fields, {"OK", "Cancel", "Reset"}, [this] {
    form_.Reset();
    ShowValues();
  });
  connect(lnb_, &QComboBox::activated, this, [this](int row) {
    // Taken first because ChooseLnbType may change other values and ShowValues overwrites every
    // box; entries not taken would be lost.
    TakeValues();
    form_.ChooseLnbType(row);
    ShowValues();
  });
  ShowValues();
}

void SatelliteDialog::ShowValues() {
  const SatelliteValues& v = form_.values;
  Box(kSatelliteNameBox)->setText(ToQt(v.name));
  Box(kPositionBox)->setText(ToQt(v.position));
  Box(kLongitudeBox)->setText(ToQt(v.longitude));
  SelectChoice(lnb_, v.lnbRow);
  SelectChoice(low_, v.lowRow);
  // Refilled on every show: the frequency table when highFilled, otherwise no entries, then
  // highRow is selected.
  FillChoiceList(high_, v.highFilled ? ComboTable(kLnbFrequencies) : ComboTable(), v.highRow);
  high_->setEnabled(v.highEnabled);
  SelectChoice(eastWest_, v.eastWestRow);
  SelectChoice(diseqc_, v.diseqcRow);
  SelectChoice(k22_, v.k22Row);
  SelectChoice(v12_, v.v12Row);
  SelectChoice(toneburst_, v.toneburstRow);
}

void SatelliteDialog::TakeValues() {
  SatelliteValues& v = form_.values;
  v.name = FromQt(Box(kSatelliteNameBox)->text());
  v.position = FromQt(Box(kPositionBox)->text());
  v.longitude = FromQt(Box(kLongitudeBox)->text());
  v.lnbRow = lnb_->currentIndex();
  v.lowRow = low_->currentIndex();
  v.highRow = high_->currentIndex();
  v.eastWestRow = eastWest_->currentIndex();
  v.diseqcRow = diseqc_->currentIndex();
  v.k22Row = k22_->currentIndex();
  v.v12Row = v12_->currentIndex();
  v.toneburstRow = toneburst_->currentIndex();
}

void SatelliteDialog::accept() {
  TakeValues();
  // The dialog closes as accepted only when FormAccepts approves; otherwise it stays open and the
  // taken values remain in the form.
  if (FormAccepts(this, form_, {boxes_.begin(), boxes_.end()})) QDialog::accept();
}

}  // namespace kestravin
