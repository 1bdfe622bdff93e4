/*
 * Paints the decorative picture at a given height: a sky gradient, a satellite with two panels,
 * and a dish on a mast with a dashed beam toward the satellite.
 */
#include "ui/dish_bitmap.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace kestravin {

QPixmap DishBitmap(int height) {
  // The width is two thirds of the height with integer division, e.g. a height of 300 gives 200
  // and a height of 100 gives 66.
  const int width = height * 2 / 3;
  QPixmap pixmap(width, height);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, height);
  sky.setColorAt(0, QColor(14, 40, 92));
  sky.setColorAt(1, QColor(70, 130, 190));
  // The gradient covers the whole pixmap, whose pixels start out undefined, so nothing unpainted
  // shows.
  p.fillRect(pixmap.rect(), sky);
  // A satellite high up, and the dish on its mast pointing at it.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(230, 230, 240));
  p.drawRect(QRectF(width * 0.62, height * 0.10, width * 0.12, height * 0.05));
  p.setBrush(QColor(120, 170, 230));
  p.drawRect(QRectF(width * 0.44, height * 0.11, width * 0.16, height * 0.03));
  p.drawRect(QRectF(width * 0.76, height * 0.11, width * 0.16, height * 0.03));
  p.setPen(QPen(QColor(210, 210, 215), width * 0.05));
  p.drawLine(QPointF(width * 0.45, height * 0.62), QPointF(width * 0.45, height * 0.95));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(235, 235, 240));
  QPainterPath dish;
  dish.moveTo(width * 0.10, height * 0.40);
  dish.quadTo(width * 0.25, height * 0.80, width * 0.75, height * 0.62);
  dish.lineTo(width * 0.10, height * 0.40);
  p.drawPath(dish);
  p.setPen(QPen(QColor(235, 235, 240), width * 0.02));
  p.drawLine(QPointF(width * 0.42, height * 0.58), QPointF(width * 0.60, height * 0.40));
  // A semi-transparent dashed beam runs from the tip of the feed arm up to just below the
  // satellite's body.
  p.setPen(QPen(QColor(255, 220, 120, 160), 1, Qt::DashLine));
  p.drawLine(QPointF(width * 0.60, height * 0.40), QPointF(width * 0.66, height * 0.16));
  return pixmap;
}

}  // namespace kestravin
