/*
 * Keeps in QSettings, under one group, the folder last chosen by each kind of file chooser. A kind
 * is Open or Save followed by the filter's extensions.
 */
#include "ui/dialog_folders.hpp"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "document/file_types.hpp"

namespace kestravin {
namespace {

constexpr const char* kFolderGroup = "Dialog Folders";

}  // namespace

// For example, a save chooser whose filter offers .bin gives the kind "Save .bin".
QString ChooserKind(bool save, const QString& filter) {
  QString kind = save ? "Save" : "Open";
  for (const FileType& type : ParseFileTypes(filter.toStdString()))
    kind += " " + QString::fromStdString(type.extension);
  return kind;
}

QString LastFolder(const QString& kind) {
  QSettings settings;
  settings.beginGroup(kFolderGroup);
  const QString folder = settings.value(kind).toString();
  // A stored folder that no longer exists gives empty, as does a kind never stored.
  return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}

void RememberFolder(const QString& kind, const QString& chosen_file) {
  QSettings settings;
  settings.beginGroup(kFolderGroup);
  // Only the folder of the chosen file is stored, never the file itself.
  settings.setValue(kind, QFileInfo(chosen_file).absolutePath());
}

}  // namespace kestravin
