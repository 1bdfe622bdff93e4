#include "ui/form_widgets.hpp"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "support/prompter.hpp"
#include "ui/core_text.hpp"
#include "ui/qt_prompter.hpp"
#include "ui/tab_order.hpp"

namespace kestravin {
namespace {

// The button names the edit dialogs pass, translated when they are shown.
constexpr const char* kButtonContext = "FormDialog";
[[maybe_unused]] constexpr const char* kButtonNames[] = {
    QT_TRANSLATE_NOOP("FormDialog", "OK"), QT_TRANSLATE_NOOP("FormDialog", "Ok"),
    QT_TRANSLATE_NOOP("FormDialog", "Cancel"), QT_TRANSLATE_NOOP("FormDialog", "Reset")};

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
    if (text == "OK" || text == "Ok") {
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

void ShowRefusal(QWidget* dialog, const FormMessage& refusal,
                 const std::vector<QLineEdit*>& boxes) {
  const QString title =
      QString::fromUtf8(kAppTitle.data(), static_cast<qsizetype>(kAppTitle.size()));
  ShowMessageBox(dialog, CoreText(refusal.text), title, MessageIcon::Warning);
  if (refusal.focus < 0 || static_cast<std::size_t>(refusal.focus) >= boxes.size()) return;
  QLineEdit* box = boxes[static_cast<std::size_t>(refusal.focus)];
  box->setFocus();
  box->selectAll();
}

}  // namespace kestravin
