#include "ui/service_pane.hpp"

#include "ui/service_type_bar.hpp"

namespace kestravin {

ServicePane::ServicePane(QWidget* list, QWidget* parent)
    : QSplitter(Qt::Vertical, parent), serviceTypeBar_(new ServiceTypeBar(this)) {
  addWidget(serviceTypeBar_);
  addWidget(list);
  // The strip keeps the 30 px of its size hint; the list takes whatever the window gains.
  setStretchFactor(0, 0);
  setStretchFactor(1, 1);
}

}  // namespace kestravin
