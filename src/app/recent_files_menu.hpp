// File > Recent Files: the files opened last, newest first, as the settings keep them.
#pragma once

#include <QMenu>
#include <QStringList>

namespace kestravin {

class RecentFilesMenu : public QMenu {
  Q_OBJECT

 public:
  explicit RecentFilesMenu(const QString& title, QWidget* parent = nullptr);

  // The remembered files, newest first.
  static QStringList Files();
  // Puts `path` first, keeping the last four files.
  void Remember(const QString& path);
  // Drops `path` from the list.
  void Forget(const QString& path);

 signals:
  // The user chose a remembered file.
  void FileChosen(const QString& path);

 private:
  // One entry per remembered file; the menu is grayed while there is none.
  void Refill();
  void Store(const QStringList& files);
};

}  // namespace kestravin
