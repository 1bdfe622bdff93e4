/*
 * Asks for a number that counts only while its text parses as an unsigned integer, and Ask returns
 * it on OK.
 */
#include "ui/position_dialog.hpp"

#include <QLineEdit>

namespace kestravin {

PositionDialog::PositionDialog(QWidget* parent)
    : NumberEntryDialog(tr("Another order"), "0", tr("Please enter a positive integer."), parent) {
  setWindowTitle(tr("Move Information"));
}

std::optional<unsigned> PositionDialog::Value() const {
  bool ok = false;
  // Surrounding spaces are ignored, while "", "-1" or "1.5" give nothing.
  const unsigned value = TextBox()->text().trimmed().toUInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

std::optional<unsigned> PositionDialog::Ask(QWidget* parent) {
  PositionDialog dialog(parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Value();
}

}  // namespace kestravin
