/*
 * A find dialog with a text box, a "Look in" list whose row numbers are the FindColumn values, and
 * a partial box that counts only for service names. OK returns the request from Ask. Next emits
 * the request through nextRequested while the dialog stays open.
 */
#include "ui/find_dialog.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "ui/tab_order.hpp"

namespace kestravin {

FindDialog::FindDialog(QWidget* parent)
    : QDialog(parent),
      textBox_(new QLineEdit(this)),
      partialBox_(new QCheckBox(tr("Partial find"), this)),
      lookInBox_(new QComboBox(this)) {
  lookInBox_->setObjectName("lookIn");
  for (const char* label : kFindColumnLabels)
    lookInBox_->addItem(tr(label));
  // Numbers are found whole; only a name may be found by a part.
  connect(lookInBox_, &QComboBox::currentIndexChanged, this,
          [this](int row) { partialBox_->setEnabled(row == 0); });
  setWindowTitle(tr("FIND"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* next = buttons->addButton(tr("Next"), QDialogButtonBox::ActionRole);
  auto* layout = new QFormLayout(this);
  layout->addRow(tr("Find:"), textBox_);
  layout->addRow(tr("Look in:"), lookInBox_);
  layout->addRow(partialBox_);
  layout->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(next, &QPushButton::clicked, this, [this] { emit nextRequested(Request()); });
  TabInLayoutOrder(this);
}

FindRequest FindDialog::Request() const {
  // The row is cast straight to FindColumn, so the order of the labels must match the enum's
  // order.
  const auto column = static_cast<FindColumn>(lookInBox_->currentIndex());
  // Partial is reported only for the name column, even if the box, now disabled, is still checked.
  return {textBox_->text(), column == FindColumn::ServiceName && partialBox_->isChecked(), column};
}

void FindDialog::SetRequest(const FindRequest& request) {
  textBox_->setText(request.text);
  // The text is selected so that typing replaces the last search text.
  textBox_->selectAll();
  partialBox_->setChecked(request.partial);
  lookInBox_->setCurrentIndex(static_cast<int>(request.column));
}

std::optional<FindRequest> FindDialog::Ask(QWidget* parent,
                                           const std::function<void(const FindRequest&)>& on_next,
                                           const FindRequest& last) {
  FindDialog dialog(parent);
  dialog.SetRequest(last);
  // The dialog is the connection's context, so on_next is dropped with the dialog when Ask
  // returns.
  connect(&dialog, &FindDialog::nextRequested, &dialog, on_next);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Request();
}

}  // namespace kestravin
