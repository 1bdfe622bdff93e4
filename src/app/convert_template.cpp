// File > Convert to Another Template…: the dialog writes the converted lineup; the result is
// then offered to be opened with its template, as File > Load Template loads one.
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include "app/main_window.hpp"
#include "ui/convert_dialog.hpp"
#include "ui/core_text.hpp"

namespace kestravin {

// The source is the open database as it is now, unsaved edits included: what the user sees is
// what gets converted, and the open file itself is not touched.
void MainWindow::OnConvertTemplate() {
  ConvertDialog dialog(doc_.Database(), prompter_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const QString out = QString::fromStdString(dialog.Target().out);
  QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(),
                  CoreText(ConvertedLine(dialog.Conversion().result)),
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setInformativeText(tr("Open %1 with the new template?").arg(QFileInfo(out).fileName()));
  if (box.exec() != QMessageBox::Yes) return;
  if (UseTemplate(dialog.NewTemplate())) OpenPath(out);
}

}  // namespace kestravin
