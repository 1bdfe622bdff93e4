// A drag sent to a view as the platform sends it: it enters at a point, moves there and drops.
#pragma once

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPoint>
#include <QWidget>

namespace kestravin::testing {

struct DragOutcome {
  bool entered = false;
  bool moved = false;    // the view took the drag while it passed there
  bool dropped = false;  // and took the drop
};

inline DragOutcome SendDrag(QWidget* viewport, const QMimeData* data, QPoint pos) {
  QDragEnterEvent enter(pos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  QDragMoveEvent move(pos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QDropEvent drop(QPointF(pos), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  return {enter.isAccepted(), move.isAccepted(), drop.isAccepted()};
}

}  // namespace kestravin::testing
