#include "ui/service_pane.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/service_type_bar.hpp"

namespace kestravin {

ServicePane::ServicePane(QWidget* list, QWidget* parent)
    : QSplitter(Qt::Vertical, parent),
      serviceTypeBar_(new ServiceTypeBar(this)),
      filterBox_(new QLineEdit) {
  addWidget(serviceTypeBar_);
  auto* lower = new QWidget(this);
  auto* filter_row = new QHBoxLayout;
  auto* label = new QLabel(tr("Fi&lter:"));
  label->setBuddy(filterBox_);
  filterBox_->setObjectName("filter");
  filterBox_->setPlaceholderText(tr("Filter"));
  filterBox_->setClearButtonEnabled(true);
  filter_row->addWidget(label);
  filter_row->addWidget(filterBox_);
  auto* column = new QVBoxLayout(lower);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  column->addLayout(filter_row);
  column->addWidget(list);
  addWidget(lower);
  // The strip keeps the 30 px of its size hint; the list takes whatever the window gains.
  setStretchFactor(0, 0);
  setStretchFactor(1, 1);
}

}  // namespace kestravin
