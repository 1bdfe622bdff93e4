/*
 * Stacks the service-type strip above a widget that holds the filter row and the given list, in a
 * vertical splitter. The pane filters the filter box's events so that Escape clears the text.
 */
#include "ui/service_pane.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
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
  // The & in the label's text gives it a mnemonic that moves the focus to the box.
  label->setBuddy(filterBox_);
  filterBox_->setObjectName("filter");
  filterBox_->setPlaceholderText(tr("Filter"));
  filterBox_->setClearButtonEnabled(true);
  filterBox_->installEventFilter(this);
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

// A non-empty box is cleared and the Escape consumed; an empty one passes Escape on as usual.
bool ServicePane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == filterBox_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !filterBox_->text().isEmpty()) {
    filterBox_->clear();
    return true;
  }
  return QSplitter::eventFilter(watched, event);
}

}  // namespace kestravin
