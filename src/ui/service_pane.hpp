// The right-hand column of the main window: the TV / Radio strip over the filter box and the
// service list.
#pragma once

#include <QSplitter>

class QLineEdit;

namespace kestravin {

class ServiceTypeBar;

class ServicePane : public QSplitter {
  Q_OBJECT

 public:
  // Takes `list` as the lower pane.
  explicit ServicePane(QWidget* list, QWidget* parent = nullptr);

  ServiceTypeBar* TypeBar() const { return serviceTypeBar_; }
  // Shows only the services whose name contains its text, as the user types.
  QLineEdit* FilterBox() const { return filterBox_; }

 protected:
  // Escape in the filter box clears it, as its clear button does.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ServiceTypeBar* serviceTypeBar_;
  QLineEdit* filterBox_;
};

}  // namespace kestravin
