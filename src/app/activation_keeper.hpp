// Gives the main window back the keyboard when one of its dialogs closes and nothing else
// took it: without a window manager (a bare X server, a virtual display) no one does, and the
// menu's keys would then reach no command until the user clicked the window.
#pragma once

#include <QObject>

class QWidget;

namespace kestravin {

class ActivationKeeper : public QObject {
  Q_OBJECT

 public:
  explicit ActivationKeeper(QWidget& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
};

}  // namespace kestravin
