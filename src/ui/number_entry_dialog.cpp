#include "ui/number_entry_dialog.hpp"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "support/prompter.hpp"
#include "ui/qt_prompter.hpp"
#include "ui/tab_order.hpp"

namespace kestravin {

NumberEntryDialog::NumberEntryDialog(const QString& label, const QString& initial,
                                     const QString& refusal, QWidget* parent)
    : QDialog(parent), textBox_(new QLineEdit(initial, this)), refusal_(refusal) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(label, this));
  layout->addWidget(textBox_);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &NumberEntryDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  TabInLayoutOrder(this);
}

void NumberEntryDialog::accept() {
  if (TextIsValid()) {
    QDialog::accept();
    return;
  }
  const QString title =
      QString::fromUtf8(kAppTitle.data(), static_cast<qsizetype>(kAppTitle.size()));
  ShowMessageBox(this, refusal_, title, MessageIcon::Warning);
  textBox_->setFocus();
  textBox_->selectAll();
}

}  // namespace kestravin
