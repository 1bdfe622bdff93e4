// Draws a service-list cell as one line of text, elided to its column. The prepared texts are
// kept, keyed by text and width: a long list repaints quickly, where the default delegate
// measures, elides and lays out every cell anew.
#pragma once

#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace kestravin {

class ListCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  const QStaticText& Prepared(const QString& text, int width,
                              const QStyleOptionViewItem& option) const;

  mutable QHash<QString, QStaticText> prepared_;
};

}  // namespace kestravin
