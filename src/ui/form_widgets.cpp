/*
 * Helpers shared by the edit dialogs: filling drop-down lists from a form's choice table, laying
 * out labelled fields above named buttons, restricting boxes to numbers, and showing a form's
 * refusal. ShowRefusal uses FieldLabel to find a box's label in the dialog's form layouts. Both
 * ShowRefusal and LayOutFormDialog translate under the "FormDialog" context that kButtonNames
 * lists.
 */
#include "ui/form_widgets.hpp"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "support/prompter.hpp"
#include "ui/core_text.hpp"
#include "ui/qt_prompter.hpp"
#include "ui/tab_order.hpp"

namespace kestravin {
namespace {

// The button names the edit dialogs pass, translated when they are shown.
constexpr const char* kButtonContext = "FormDialog";
// This array is never read. QT_TRANSLATE_NOOP only marks these strings for the translation tools,
// so that the runtime lookups below find them.
[[maybe_unused]] constexpr const char* kButtonNames[] = {
    QT_TRANSLATE_NOOP("FormDialog", "OK"), QT_TRANSLATE_NOOP("FormDialog", "Cancel"),
    QT_TRANSLATE_NOOP("FormDialog", "Reset"), QT_TRANSLATE_NOOP("FormDialog", "%1: %2")};

}  // namespace

QComboBox* NewChoiceList(ComboTable table, QWidget* parent) {
  auto* list = new QComboBox(parent);
  FillChoiceList(list, table, 0);
  return list;
}

void FillChoiceList(QComboBox* list, ComboTable table, int row) {
  list->clear();
  for (const ComboRow& choice : table) {
    list->addItem(CoreWord(choice.text));
  }
  SelectChoice(list, row);
}

void SelectChoice(QComboBox* list, int row) {
  // A row past the end selects nothing, e.g. row 5 in a 3-row list gives -1; a negative row passes
  // through as given.
  list->setCurrentIndex(row < list->count() ? row : -1);
}

QString ToQt(const std::string& text) {
  return QString::fromStdString(text);
}

std::string FromQt(const QString& text) {
  return text.toStdString();
}

void LayOutFormDialog(QDialog* dialog, QFormLayout* fields,
                      std::initializer_list<const char*> buttons, std::function<void()> reset) {
  auto* box = new QDialogButtonBox(dialog);
  for (const QString text : buttons) {
    const QString shown = QCoreApplication::translate(kButtonContext, text.toUtf8().constData());
    // The untranslated name picks the button's role, and any name other than OK and Cancel becomes
    // a reset button that calls `reset`.
    if (text == "OK") {
      // OK is the default button, so Enter in a field presses OK.
      box->addButton(shown, QDialogButtonBox::AcceptRole)->setDefault(true);
    } else if (text == "Cancel") {
      box->addButton(shown, QDialogButtonBox::RejectRole);
    } else {
      QObject::connect(box->addButton(shown, QDialogButtonBox::ResetRole), &QPushButton::clicked,
                       dialog, reset);
    }
  }
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(dialog);
  layout->addLayout(fields);
  layout->addWidget(box);
  TabInLayoutOrder(dialog);
}

QString FieldLabel(QWidget* dialog, QLineEdit* box) {
  for (QFormLayout* form : dialog->findChildren<QFormLayout*>()) {
    for (int row = 0; row < form->rowCount(); ++row) {
      QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
      QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
      if (field == nullptr || label == nullptr) continue;
      // A box also matches when it sits inside a layout in the field column, not only when it is
      // the field itself.
      const bool holds = field->widget() == box ||
                         (field->layout() != nullptr && field->layout()->indexOf(box) >= 0);
      auto* text = qobject_cast<QLabel*>(label->widget());
      // The '&' mnemonic markers are removed, e.g. "&Frequency:" becomes "Frequency:"; when no row
      // matches, an empty string is returned.
      if (holds && text != nullptr) return text->text().remove('&');
    }
  }
  return {};
}

void AcceptNumbersOnly(QLineEdit* box, bool fraction) {
  // Blanks around the number stay allowed: the forms read the text as the toolkit does.
  const QRegularExpression number(fraction ? R"(\s*[-+]?\d*(\.\d*)?\s*)" : R"(\s*[-+]?\d*\s*)");
  // The validator is parented to the box, so it is deleted with the box.
  box->setValidator(new QRegularExpressionValidator(number, box));
}

// A refusal that does not say which box it is about ("Please enter an integer.") gets the
// box's label in front.
void ShowRefusal(QWidget* dialog, const FormMessage& refusal,
                 const std::vector<QLineEdit*>& boxes) {
  const QString title =
      QString::fromUtf8(kAppTitle.data(), static_cast<qsizetype>(kAppTitle.size()));
  // A negative or out-of-range focus means there is no box: the message is shown and the focus is
  // left alone.
  const bool in_box = refusal.focus >= 0 && static_cast<std::size_t>(refusal.focus) < boxes.size();
  QLineEdit* box = in_box ? boxes[static_cast<std::size_t>(refusal.focus)] : nullptr;
  QString text = CoreText(refusal.text);
  const bool unnamed = refusal.text == kEnterInteger || refusal.text == kEnterPositiveInteger ||
                       refusal.text == kEnterNumber;
  // The label is looked up only when there is a box. The prefix is added only to the three generic
  // messages, and only when a label was found.
  if (const QString label = box != nullptr ? FieldLabel(dialog, box) : QString();
      unnamed && !label.isEmpty()) {
    text = QCoreApplication::translate("FormDialog", "%1: %2").arg(label, text);
  }
  ShowMessageBox(dialog, text, title, MessageIcon::Warning);
  if (box == nullptr) return;
  box->setFocus();
  box->selectAll();
}

}  // namespace kestravin
