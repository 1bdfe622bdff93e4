/*
 * A number-entry dialog for a signed index under the caller's caption, starting at 1.
 */
#include "ui/c_move_pos.hpp"

#include <QLineEdit>

namespace kestravin {

CMovePos::CMovePos(const QString& caption, QWidget* parent)
    : NumberEntryDlg("Enter another index", "1", "Please enter an integer.", parent) {
  setWindowTitle(caption);
}

std::optional<int> CMovePos::Value() const {
  bool ok = false;
  // Empty or non-numeric text, or a value outside int, gives no value even after OK.
  const int value = TextBox()->text().toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

std::optional<int> CMovePos::Ask(QWidget* parent, const QString& caption) {
  CMovePos dialog(caption, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Value();
}

// Each time the dialog is shown, the caret goes to the start of the text, after the base class has
// shown it.
void CMovePos::setVisible(bool visible) {
  NumberEntryDlg::setVisible(visible);
  if (visible) TextBox()->setCursorPosition(0);
}

}  // namespace kestravin
