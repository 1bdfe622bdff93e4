/*
 * Base for single-number dialogs. The constructor builds the label, the box and OK/Cancel. A
 * subclass supplies TextIsValid and may call SetRange. accept checks the text against both and
 * closes only when it passes.
 */
#include "ui/number_entry_dialog.hpp"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "support/prompter.hpp"
#include "ui/tab_order.hpp"

namespace kestravin {

NumberEntryDialog::NumberEntryDialog(const QString& label, const QString& initial,
                                     const QString& refusal, QWidget* parent)
    : QDialog(parent),
      label_(label),
      labelWidget_(new QLabel(label, this)),
      textBox_(new QLineEdit(initial, this)),
      refusal_(refusal) {
  // A sign and digits only; blanks around them, as the number is read.
  textBox_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(R"(\s*[-+]?\d*\s*)"), textBox_));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(labelWidget_);
  layout->addWidget(textBox_);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &NumberEntryDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Tab moves through the widgets in their layout order: label, box, buttons.
  TabInLayoutOrder(this);
}

void NumberEntryDialog::SetRange(int low, int high, const QString& out_of_range,
                                 const QString& hint) {
  low_ = low;
  high_ = high;
  outOfRange_ = out_of_range;
  hint_ = hint;
}

void NumberEntryDialog::ShowRangeInLabel() {
  // With label "Enter another index" and range 1 to 27, this gives "Enter another index (1 to
  // 27)".
  labelWidget_->setText(tr("%1 (%2 to %3)").arg(label_).arg(low_).arg(high_));
}

void NumberEntryDialog::accept() {
  QMessageBox box(QMessageBox::Warning,
                  QString::fromUtf8(kAppTitle.data(), static_cast<qsizetype>(kAppTitle.size())),
                  QString(), QMessageBox::Ok, this);
  // The validity test comes first, so toInt below only sees text the subclass accepted. The range
  // applies only when high_ >= low_, and the default of 0 to -1 means no range. With 1 to 27, the
  // text " 30 " shows outOfRange_ and the hint.
  if (!TextIsValid()) {
    box.setText(tr("%1: %2").arg(label_, refusal_));
  } else if (const int value = textBox_->text().trimmed().toInt();
             high_ >= low_ && (value < low_ || value > high_)) {
    box.setText(outOfRange_);
    box.setInformativeText(hint_);
  } else {
    QDialog::accept();
    return;
  }
  box.exec();
  // Focus returns to the box with its text selected, so the next typing replaces the refused
  // number.
  textBox_->setFocus();
  textBox_->selectAll();
}

}  // namespace kestravin
