#include "ui/tab_order.hpp"

#include <QFormLayout>
#include <QGridLayout>
#include <QLayout>
#include <QList>
#include <QWidget>

#include <algorithm>
#include <tuple>
#include <vector>

namespace kestravin {
namespace {

void Collect(QLayout* layout, QList<QWidget*>& out);

// A widget Tab cannot stop at may hold some that it can (a button box, a group of boxes).
void CollectItem(QLayoutItem* item, QList<QWidget*>& out) {
  if (item == nullptr) return;
  if (QWidget* widget = item->widget()) {
    if ((widget->focusPolicy() & Qt::TabFocus) != 0) {
      out.append(widget);
    } else if (widget->layout() != nullptr) {
      Collect(widget->layout(), out);
    }
  } else if (QLayout* inner = item->layout()) {
    Collect(inner, out);
  }
}

// A grid's items by row, then column, whatever order they were added in.
void CollectGrid(QGridLayout* grid, QList<QWidget*>& out) {
  std::vector<std::tuple<int, int, int>> cells;  // row, column, index
  for (int k = 0; k < grid->count(); ++k) {
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(k, &row, &column, &rows, &columns);
    cells.emplace_back(row, column, k);
  }
  std::ranges::sort(cells);
  for (const auto& [row, column, k] : cells)
    CollectItem(grid->itemAt(k), out);
}

void Collect(QLayout* layout, QList<QWidget*>& out) {
  if (auto* form = qobject_cast<QFormLayout*>(layout)) {
    for (int row = 0; row < form->rowCount(); ++row) {
      for (const auto role :
           {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole}) {
        CollectItem(form->itemAt(row, role), out);
      }
    }
  } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    CollectGrid(grid, out);
  } else {
    for (int k = 0; k < layout->count(); ++k)
      CollectItem(layout->itemAt(k), out);
  }
}

}  // namespace

void TabInLayoutOrder(QWidget* window) {
  if (window == nullptr || window->layout() == nullptr) return;
  QList<QWidget*> chain;
  Collect(window->layout(), chain);
  for (qsizetype k = 1; k < chain.size(); ++k)
    QWidget::setTabOrder(chain[k - 1], chain[k]);
}

}  // namespace kestravin
