// Files that reach the main window other than through File > Open: an entry of File > Recent
// Files and a file dropped from a file manager. Both open as Open does, asking to save first.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "app/main_window.hpp"
#include "app/recent_files_menu.hpp"
#include "ui/qt_prompter.hpp"

namespace kestravin {
namespace {

// The first dropped file that Open takes; empty when there is none.
QString OpenableFile(const QMimeData* mime) {
  if (mime == nullptr || !mime->hasUrls()) return {};
  for (const QUrl& url : mime->urls()) {
    const QString path = url.toLocalFile();
    if (!path.isEmpty() && OpensAsDocument(path.toStdString())) return path;
  }
  return {};
}

}  // namespace

void MainWindow::OpenRecentFile(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    recent_->Forget(path);
    ShowMessageBox(this,
                   tr("The file \"%1\" no longer exists, so it has been taken off the recent "
                      "files.")
                       .arg(path),
                   QApplication::applicationDisplayName(), MessageIcon::Warning);
    return;
  }
  OpenPath(path);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (OpenableFile(event->mimeData()).isEmpty()) return event->ignore();
  event->acceptProposedAction();
}

// The file opens once the drop is over, so that its questions do not hold the file manager.
void MainWindow::dropEvent(QDropEvent* event) {
  const QString path = OpenableFile(event->mimeData());
  if (path.isEmpty()) return event->ignore();
  event->acceptProposedAction();
  QTimer::singleShot(0, this, [this, path] { OpenPath(path); });
}

}  // namespace kestravin
