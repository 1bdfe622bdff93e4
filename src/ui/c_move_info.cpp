/*
 * A number-entry dialog for a move's order, read as an unsigned integer.
 */
#include "ui/c_move_info.hpp"

#include <QLineEdit>

namespace kestravin {

CMoveInfo::CMoveInfo(QWidget* parent)
    : NumberEntryDlg("Another order", "0", "Please enter a positive integer.", parent) {
  setWindowTitle("Move Information");
}

std::optional<unsigned> CMoveInfo::Value() const {
  bool ok = false;
  // A sign, non-digits, empty text or a value beyond unsigned gives no value, even after OK.
  const unsigned value = TextBox()->text().toUInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

std::optional<unsigned> CMoveInfo::Ask(QWidget* parent) {
  CMoveInfo dialog(parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Value();
}

}  // namespace kestravin
