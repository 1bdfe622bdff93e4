/*
 * Asks for a 1-based row. The base dialog builds the box and checks OK. This class supplies the
 * integer test through Value and, when the row count is known, a 1-to-rows range that is shown in
 * the label.
 */
#include "ui/move_dialog.hpp"

#include <QLineEdit>

#include "ui/core_text.hpp"

namespace kestravin {

MoveDialog::MoveDialog(const QString& caption, int rows, int current, QWidget* parent)
    : NumberEntryDialog(tr("Enter another index"), QString::number(current),
                        tr("Please enter an integer."), parent) {
  setWindowTitle(caption);
  // With no row count the range stays unset, so OK takes any integer.
  if (rows <= 0) return;
  SetRange(1, rows, CoreText("Invalid index"),
           tr("Enter a row between %1 and %2.").arg(1).arg(rows));
  ShowRangeInLabel();
}

std::optional<int> MoveDialog::Value() const {
  bool ok = false;
  // Blanks around the number are allowed, matching how the base dialog reads it.
  const int value = TextBox()->text().trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

std::optional<int> MoveDialog::Ask(QWidget* parent, const QString& caption, int rows, int current) {
  MoveDialog dialog(caption, rows, current, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Value();
}

void MoveDialog::setVisible(bool visible) {
  NumberEntryDialog::setVisible(visible);
  if (visible) TextBox()->setCursorPosition(0);
}

}  // namespace kestravin
