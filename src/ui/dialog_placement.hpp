// Where a window that stays open beside the main window goes: next to it on the screen, so it
// does not cover the list the user works in.
#pragma once

class QWidget;

namespace kestravin {

// Moves `dialog` to the right of `window` when the screen has room there, else to its left,
// else to the screen's edge on the side with more room, tops aligned.
void PlaceBeside(QWidget& dialog, const QWidget& window);

}  // namespace kestravin
