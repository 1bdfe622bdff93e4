// What the edit dialogs share: drop-down lists filled from a form's choice table, and the way
// a refusal of OK is shown.
#pragma once

#include <QString>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "editing/form_input.hpp"

class QComboBox;
class QDialog;
class QFormLayout;
class QLineEdit;
class QWidget;

namespace kestravin {

QComboBox* NewChoiceList(ComboTable table, QWidget* parent);
// Fills the list from the table (or empties it), selecting `row` (-1: no selection).
void FillChoiceList(QComboBox* list, ComboTable table, int row);
void SelectChoice(QComboBox* list, int row);

QString ToQt(const std::string& text);
std::string FromQt(const QString& text);

// The box takes digits, a sign and, with `fraction`, a decimal point: letters are refused as
// they are typed.
void AcceptNumbersOnly(QLineEdit* box, bool fraction = false);

// Shows the refusal in a box with the application's title (naming the box's field when the
// refusal does not), then puts the focus into the box
// it names (an index into `boxes`) with the whole text selected.
void ShowRefusal(QWidget* dialog, const FormMessage& refusal, const std::vector<QLineEdit*>& boxes);

// Lays out the dialog: the labelled fields above its buttons, named in their order. "OK" runs
// the dialog's accept(), "Cancel" its reject(), "Reset" calls `reset`.
void LayOutFormDialog(QDialog* dialog, QFormLayout* fields,
                      std::initializer_list<const char*> buttons, std::function<void()> reset);

// OK's checks: the form's refusal is shown and keeps the dialog open.
template <typename Form>
bool FormAccepts(QWidget* dialog, Form& form, const std::vector<QLineEdit*>& boxes) {
  const auto refusal = form.Accept();
  if (refusal) ShowRefusal(dialog, *refusal, boxes);
  return !refusal;
}

}  // namespace kestravin
