#include "ui/dialog_placement.hpp"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace kestravin {

namespace {

constexpr int kNarrowest = 280;  // narrower, the lines would be a word or two each

}  // namespace

// Beside the window at full width, else narrowed to the wider side's room, else at the edge.
void PlaceBeside(QWidget& dialog, const QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) return;
  const QRect room = screen->availableGeometry();
  const QRect main = window.frameGeometry();
  const int width = dialog.frameGeometry().width();
  const int right_room = room.right() - main.right();
  const int left_room = main.left() - room.left();
  const bool right = right_room >= width || (left_room < width && right_room >= left_room);
  const int side_room = right ? right_room : left_room;
  int shown = width;
  if (side_room < width && side_room >= kNarrowest) {
    shown = side_room;
    dialog.resize(dialog.width() - (width - shown), dialog.height());
  }
  int x = right ? main.right() + 1 : main.left() - shown;
  if (side_room < shown) x = right ? room.right() + 1 - shown : room.left();
  const int y =
      std::clamp(main.top(), room.top(),
                 std::max(room.top(), room.bottom() + 1 - dialog.frameGeometry().height()));
  dialog.move(x, y);
}

}  // namespace kestravin
