/*
 * Makes an unfocused view draw its selection in the focused highlight colours by copying them into
 * the inactive group.
 */
#include "ui/view_style.hpp"

#include <QAbstractItemView>

namespace kestravin {

void KeepSelectionVisible(QAbstractItemView& view) {
  QPalette palette = view.palette();
  for (auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  }
  view.setPalette(palette);
}

}  // namespace kestravin
