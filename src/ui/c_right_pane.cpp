#include "ui/c_right_pane.hpp"

#include "ui/c_switch_view.hpp"

namespace kestravin {

CRightPane::CRightPane(QWidget* list, QWidget* parent)
    : QSplitter(Qt::Vertical, parent), switchView_(new CSwitchView(this)) {
  addWidget(switchView_);
  addWidget(list);
  // The strip keeps the 30 px of its size hint; the list takes whatever the window gains.
  setStretchFactor(0, 0);
  setStretchFactor(1, 1);
}

}  // namespace kestravin
