#include "ui/dialog_placement.hpp"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace kestravin {

void PlaceBeside(QWidget& dialog, const QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) return;
  const QRect room = screen->availableGeometry();
  const QRect main = window.frameGeometry();
  const int width = dialog.frameGeometry().width();
  const int right_room = room.right() - main.right();
  const int left_room = main.left() - room.left();
  int x = 0;
  if (right_room >= width) {
    x = main.right() + 1;
  } else if (left_room >= width) {
    x = main.left() - width;
  } else {
    x = right_room >= left_room ? room.right() + 1 - width : room.left();
  }
  const int y =
      std::clamp(main.top(), room.top(),
                 std::max(room.top(), room.bottom() + 1 - dialog.frameGeometry().height()));
  dialog.move(x, y);
}

}  // namespace kestravin
