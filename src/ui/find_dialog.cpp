#include "ui/find_dialog.hpp"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace kestravin {

FindDialog::FindDialog(QWidget* parent)
    : QDialog(parent),
      textBox_(new QLineEdit(this)),
      partialBox_(new QCheckBox("Partial find", this)) {
  setWindowTitle("FIND");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* next = buttons->addButton("Next", QDialogButtonBox::ActionRole);
  auto* layout = new QFormLayout(this);
  layout->addRow("Find:", textBox_);
  layout->addRow(partialBox_);
  layout->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(next, &QPushButton::clicked, this, [this] {
    const FindRequest request = Request();
    emit nextRequested(request.text, request.partial);
  });
}

FindRequest FindDialog::Request() const {
  return {textBox_->text(), partialBox_->isChecked()};
}

std::optional<FindRequest> FindDialog::Ask(QWidget* parent,
                                           const std::function<void(const FindRequest&)>& on_next) {
  FindDialog dialog(parent);
  connect(&dialog, &FindDialog::nextRequested, &dialog,
          [&on_next](const QString& text, bool partial) {
            on_next({text, partial});
          });
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Request();
}

}  // namespace kestravin
