/*
 * Asks for a sort column and a direction with two drop-down lists and OK and Cancel buttons; Ask
 * runs it modally and reads Choice only after OK.
 */
#include "ui/sort_dialog.hpp"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

#include "ui/core_text.hpp"
#include "ui/tab_order.hpp"

namespace kestravin {

SortDialog::SortDialog(const std::vector<std::string>& columns, QWidget* parent)
    : QDialog(parent), column_(new QComboBox(this)), direction_(new QComboBox(this)) {
  setWindowTitle(tr("Sort Channels"));
  column_->setObjectName("column");
  direction_->setObjectName("direction");
  for (const std::string& column : columns)
    column_->addItem(CoreWord(column), QString::fromStdString(column));
  direction_->addItems({tr("Ascending"), tr("Descending")});
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QFormLayout(this);
  layout->addRow(tr("&Column:"), column_);
  layout->addRow(tr("&Direction:"), direction_);
  layout->addRow(buttons);
  // Called after the last row is added, as the tab chain is built from the finished layout.
  TabInLayoutOrder(this);
}

SortChoice SortDialog::Choice() const {
  return {column_->currentData().toString().toStdString(),
          direction_->currentIndex() == 1 ? SortDirection::Descending : SortDirection::Ascending};
}

std::optional<SortChoice> SortDialog::Ask(QWidget* parent,
                                          const std::vector<std::string>& columns) {
  // The dialog lives on the stack only for the modal run.
  SortDialog dialog(columns, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Choice();
}

}  // namespace kestravin
