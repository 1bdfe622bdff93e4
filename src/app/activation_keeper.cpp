#include "app/activation_keeper.hpp"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace kestravin {

ActivationKeeper::ActivationKeeper(QWidget& window) : QObject(&window), window_(window) {
  qApp->installEventFilter(this);
}

// A window manager, where there is one, activates the window itself; this only steps in once
// the dialog is gone and no window is active, so it never takes the keyboard from another
// program.
bool ActivationKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Hide) return false;
  const auto* closed = qobject_cast<QWidget*>(watched);
  if (closed == nullptr || !closed->isWindow() || closed == &window_ ||
      closed->parentWidget() == nullptr || closed->parentWidget()->window() != &window_) {
    return false;
  }
  QTimer::singleShot(0, this, [this] {
    if (QApplication::activeWindow() == nullptr && QApplication::activeModalWidget() == nullptr &&
        window_.isVisible()) {
      window_.activateWindow();
    }
  });
  return false;
}

}  // namespace kestravin
