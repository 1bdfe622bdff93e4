/*
 * Paints each service-list cell from a cache of laid-out texts. paint fills the highlight for a
 * selected cell, insets the rectangle, asks Prepared for the text elided to that width, and draws
 * it centred vertically. The cache is a mutable hash, so the const paint can still fill it.
 */
#include "ui/list_cell_delegate.hpp"

#include <QPainter>

namespace kestravin {
namespace {

constexpr int kTextMargin = 3;
// Cells repeat their texts a lot ("TV", "0", the favourite marks); a few thousand prepared
// texts cover what a window shows, and the cache starts afresh beyond that.
constexpr qsizetype kMaxPrepared = 4096;

}  // namespace

const QStaticText& ListCellDelegate::Prepared(const QString& text, int width,
                                              const QStyleOptionViewItem& option) const {
  // The width leads the key, so one text shown in columns of two widths gets two entries, each
  // elided to its own width.
  const QString key = QString::number(width) + QLatin1Char('\x1f') + text;
  auto found = prepared_.constFind(key);
  if (found != prepared_.constEnd()) return *found;
  // Emptying the whole hash when it is full keeps memory bounded without tracking which texts are
  // used. paint draws the returned text before Prepared is called again, so this never drops a
  // text that is still being drawn.
  if (prepared_.size() >= kMaxPrepared) prepared_.clear();
  QStaticText shown(option.fontMetrics.elidedText(text, Qt::ElideRight, width));
  shown.setTextFormat(Qt::PlainText);
  // The layout is done once here, with the cell's font, and later draws reuse it.
  shown.prepare(QTransform(), option.font);
  return *prepared_.insert(key, shown);
}

void ListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  const bool selected = option.state & QStyle::State_Selected;
  const QPalette::ColorGroup group =
      option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
  if (selected) painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
  painter->setPen(
      option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
  painter->setFont(option.font);
  const QRect area = option.rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
  const QStaticText& text = Prepared(index.data(Qt::DisplayRole).toString(), area.width(), option);
  // For example, an area 20 high and a text 14 high put the text 3 below the area's top.
  const qreal top = area.top() + (area.height() - text.size().height()) / 2;
  painter->drawStaticText(QPointF(area.left(), top), text);
}

}  // namespace kestravin
