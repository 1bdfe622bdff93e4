// The right-hand column of the main window: the TV / Radio strip over the service list.
#pragma once

#include <QSplitter>

namespace kestravin {

class CSwitchView;

class CRightPane : public QSplitter {
  Q_OBJECT

 public:
  // Takes `list` as the lower pane.
  explicit CRightPane(QWidget* list, QWidget* parent = nullptr);

  CSwitchView* SwitchView() const { return switchView_; }

 private:
  CSwitchView* switchView_;
};

}  // namespace kestravin
