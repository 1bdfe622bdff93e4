#include "ui/find_dialog.hpp"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "ui/tab_order.hpp"

namespace kestravin {

FindDialog::FindDialog(QWidget* parent)
    : QDialog(parent),
      textBox_(new QLineEdit(this)),
      partialBox_(new QCheckBox(tr("Partial find"), this)) {
  setWindowTitle(tr("FIND"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* next = buttons->addButton(tr("Next"), QDialogButtonBox::ActionRole);
  auto* layout = new QFormLayout(this);
  layout->addRow(tr("Find:"), textBox_);
  layout->addRow(partialBox_);
  layout->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(next, &QPushButton::clicked, this, [this] {
    const FindRequest request = Request();
    emit nextRequested(request.text, request.partial);
  });
  TabInLayoutOrder(this);
}

FindRequest FindDialog::Request() const {
  return {textBox_->text(), partialBox_->isChecked()};
}

void FindDialog::SetRequest(const FindRequest& request) {
  textBox_->setText(request.text);
  textBox_->selectAll();
  partialBox_->setChecked(request.partial);
}

std::optional<FindRequest> FindDialog::Ask(QWidget* parent,
                                           const std::function<void(const FindRequest&)>& on_next,
                                           const FindRequest& last) {
  FindDialog dialog(parent);
  dialog.SetRequest(last);
  connect(&dialog, &FindDialog::nextRequested, &dialog,
          [&on_next](const QString& text, bool partial) {
            on_next({text, partial});
          });
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Request();
}

}  // namespace kestravin
