/*
 * Wraps Qt's non-native file dialog for opening or saving. The constructor turns the compact
 * filter string into named types and a starting file name. Run places the dialog in a suggested
 * file's folder or in the last folder used by the same kind of chooser, returns the chosen path
 * and remembers its folder. When the user picks another type, OnTypePicked rewrites the typed name
 * for that type's extension.
 */
#include "ui/file_dialog.hpp"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringList>

#include <string>
#include <vector>

#include "document/file_types.hpp"
#include "ui/core_text.hpp"
#include "ui/dialog_folders.hpp"

namespace kestravin {

FileDialog::FileDialog(Mode mode, const QString& filter, QWidget* parent) : QFileDialog(parent) {
  // The name box and the type box below are the widgets of Qt's own dialog.
  setOption(QFileDialog::DontUseNativeDialog, true);
  // Saving over an existing file still asks the user first.
  setOption(QFileDialog::DontConfirmOverwrite, false);
  setAcceptMode(mode == Mode::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  setFileMode(mode == Mode::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // Both widgets are looked up by Qt's object names. Either may be null, and the code that uses
  // the name box checks for that.
  nameBox_ = findChild<QLineEdit*>("fileNameEdit");
  typeBox_ = findChild<QComboBox*>("fileTypeCombo");

  const std::vector<kestravin::FileType> types = ParseFileTypes(filter.toStdString());
  QStringList names;
  for (const kestravin::FileType& type : types)
    names << CoreWord(type.description);
  setNameFilters(names);
  // The first type is selected; an empty filter leaves no type selected.
  if (!names.isEmpty()) selectNameFilter(names.front());
  if (nameBox_ != nullptr) nameBox_->setText(QString::fromStdString(InitialFileName(types)));

  // Connected after Qt's own handler of a type change, so this rewrite has the last word.
  connect(this, &QFileDialog::filterSelected, this, &FileDialog::OnTypePicked);
}

std::optional<QString> FileDialog::GetOpenFile(QWidget* parent, const QString& filter,
                                               const QString& suggested) {
  return Run(Mode::Open, parent, filter, suggested);
}

std::optional<QString> FileDialog::GetSaveFile(QWidget* parent, const QString& filter) {
  return Run(Mode::Save, parent, filter);
}

std::optional<QString> FileDialog::Run(Mode mode, QWidget* parent, const QString& filter,
                                       const QString& suggested) {
  FileDialog dialog(mode, filter, parent);
  const QString kind = ChooserKind(mode == Mode::Save, filter);
  // A suggested path sets both the folder and the selected name, and the remembered folder is not
  // used.
  if (!suggested.isEmpty()) {
    dialog.setDirectory(QFileInfo(suggested).absolutePath());
    dialog.selectFile(QFileInfo(suggested).fileName());
  } else {
    // A kind of chooser used for the first time starts at home, not where another kind was.
    const QString folder = LastFolder(kind);
    dialog.setDirectory(folder.isEmpty() ? QDir::homePath() : folder);
  }
  // An accept with no file selected counts as Cancel, and no folder is remembered.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  RememberFolder(kind, dialog.selectedFiles().front());
  return dialog.selectedFiles().front();
}

void FileDialog::OnTypePicked(const QString& description) {
  if (nameBox_ == nullptr) return;
  const std::string extension = ExtensionOfDescription(description.toStdString());
  nameBox_->setText(
      QString::fromStdString(RewriteFileName(nameBox_->text().toStdString(), extension)));
}

}  // namespace kestravin
