/*
 * Shows a modal critical box titled with the application's display name, with the parser's reason
 * as its informative text.
 */
#include "ui/template_refusal.hpp"

#include <QApplication>
#include <QMessageBox>

#include "ui/core_text.hpp"

namespace kestravin {

void ShowTemplateRefusal(QWidget* parent, const std::string& reason) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                  CoreText("ParseTemplate failed!"), QMessageBox::Ok, parent);
  box.setInformativeText(QString::fromStdString(reason));
  box.exec();
}

}  // namespace kestravin
