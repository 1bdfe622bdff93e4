/*
 * Edits a TransponderForm that the caller owns. ShowValues copies the form's values into the
 * frequency and symbol-rate boxes, the polarization list and the read-only name. TakeValues copies
 * the editable ones back. Reset restores the form and shows it again. On OK, accept() takes the
 * values first and closes only when FormAccepts approves them with the boxes; otherwise the dialog
 * stays open.
 */
#include "ui/transponder_dialog.hpp"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "ui/form_widgets.hpp"

namespace kestravin {

TransponderDialog::TransponderDialog(TransponderForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
  setWindowTitle(tr("TP Information"));
  // boxes_ starts with every slot null, so each slot must get its edit here before Box() is used
  // below.
  for (QLineEdit*& box : boxes_)
    box = new QLineEdit(this);
  AcceptNumbersOnly(Box(kFrequencyBox));
  AcceptNumbersOnly(Box(kSymbolRateBox));
  name_ = new QLineEdit(this);
  name_->setEnabled(false);  // the label follows from the values
  // Room for the longest label a TP gets, whole.
  name_->setMinimumWidth(name_->fontMetrics().horizontalAdvance("[ 999 ]  TP_12751_V_45000") + 24);
  polarization_ = NewChoiceList(kPolarizations, this);

  auto* fields = new QFormLayout;
  fields->addRow(tr("TP Name"), name_);
  fields->addRow(tr("Frequency (MHz)"), Box(kFrequencyBox));
  fields->addRow(tr("Polarization"), polarization_);
  fields->addRow(tr("Symbol Rate (KsPs)"), Box(kSymbolRateBox));

  LayOutFormDialog(this, fields, {"Reset", "Cancel", "OK"}, [this] {
    form_.Reset();
    ShowValues();
  });
  ShowValues();
}

void TransponderDialog::ShowValues() {
  name_->setText(ToQt(form_.values.label));
  Box(kFrequencyBox)->setText(ToQt(form_.values.frequency));
  Box(kSymbolRateBox)->setText(ToQt(form_.values.symbolRate));
  SelectChoice(polarization_, form_.values.polarizationRow);
}

void TransponderDialog::TakeValues() {
  form_.values.frequency = FromQt(Box(kFrequencyBox)->text());
  form_.values.symbolRate = FromQt(Box(kSymbolRateBox)->text());
  form_.values.polarizationRow = polarization_->currentIndex();
}

void TransponderDialog::accept() {
  TakeValues();
  if (FormAccepts(this, form_, {boxes_.begin(), boxes_.end()})) QDialog::accept();
}

}  // namespace kestravin
