// Where a window that stays open beside the main window goes: next to it on the screen, so it
// does not cover the list the user works in.
#pragma once

class QWidget;

namespace kestravin {

// Moves `dialog` to the right of `window` when the screen has room there, else to its left;
// where neither side has room, it is narrowed to the room of the wider side, or, when even
// that is too narrow, put at the screen's edge on that side. Tops aligned.
void PlaceBeside(QWidget& dialog, const QWidget& window);

}  // namespace kestravin
