// The right-hand column of the main window: the TV / Radio strip over the service list.
#pragma once

#include <QSplitter>

namespace kestravin {

class ServiceTypeBar;

class ServicePane : public QSplitter {
  Q_OBJECT

 public:
  // Takes `list` as the lower pane.
  explicit ServicePane(QWidget* list, QWidget* parent = nullptr);

  ServiceTypeBar* TypeBar() const { return serviceTypeBar_; }

 private:
  ServiceTypeBar* serviceTypeBar_;
};

}  // namespace kestravin
