#include "ui/move_dialog.hpp"

#include <QLineEdit>

namespace kestravin {

MoveDialog::MoveDialog(const QString& caption, QWidget* parent)
    : NumberEntryDialog(tr("Enter another index"), "1", tr("Please enter an integer."), parent) {
  setWindowTitle(caption);
}

std::optional<int> MoveDialog::Value() const {
  bool ok = false;
  const int value = TextBox()->text().toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

std::optional<int> MoveDialog::Ask(QWidget* parent, const QString& caption) {
  MoveDialog dialog(caption, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Value();
}

void MoveDialog::setVisible(bool visible) {
  NumberEntryDialog::setVisible(visible);
  if (visible) TextBox()->setCursorPosition(0);
}

}  // namespace kestravin
