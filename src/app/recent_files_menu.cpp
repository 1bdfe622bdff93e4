/*
 * Keeps the recent-file list in QSettings under one key and rebuilds the menu from it after every
 * change, so the settings are the only store and the menu shows what they hold. Remember and
 * Forget read the list, edit it and hand it to Store, which writes it back and calls Refill.
 */
#include "app/recent_files_menu.hpp"

#include <QDir>
#include <QSettings>

namespace kestravin {
namespace {

constexpr const char* kRecentFiles = "Recent File List";
// Remember trims the list to this many entries, so remembering a fifth path pushes out the oldest
// one.
constexpr int kRecentFileCount = 4;

}  // namespace

RecentFilesMenu::RecentFilesMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {
  setObjectName("recentFiles");
  Refill();
}

QStringList RecentFilesMenu::Files() {
  return QSettings().value(kRecentFiles).toStringList();
}

void RecentFilesMenu::Remember(const QString& path) {
  QStringList files = Files();
  // Removing the path before prepending it keeps each path once: remembering b in [a, b, c] gives
  // [b, a, c].
  files.removeAll(path);
  files.prepend(path);
  while (files.size() > kRecentFileCount)
    files.removeLast();
  Store(files);
}

void RecentFilesMenu::Forget(const QString& path) {
  QStringList files = Files();
  files.removeAll(path);
  Store(files);
}

void RecentFilesMenu::Store(const QStringList& files) {
  QSettings().setValue(kRecentFiles, files);
  Refill();
}

void RecentFilesMenu::Refill() {
  clear();
  const QStringList files = Files();
  for (int i = 0; i < files.size(); ++i) {
    const QString path = files.at(i);
    // "&1" lets the digit pick the entry; a "&" in the path is shown as it is.
    QAction* entry = addAction(
        QString("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path).replace("&", "&&")));
    entry->setData(path);
    entry->setStatusTip(path);
    connect(entry, &QAction::triggered, this, [this, path] { emit FileChosen(path); });
  }
  setEnabled(!files.isEmpty());
}

}  // namespace kestravin
