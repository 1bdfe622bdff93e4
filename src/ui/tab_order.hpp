// Tab walks a dialog's boxes in the order they are laid out: from the top down, and from left
// to right within a row, the drop-down lists and the buttons included.
#pragma once

class QWidget;

namespace kestravin {

// Chains every widget of the window's layout that Tab can reach, in layout order. Call it once
// the layout is complete.
void TabInLayoutOrder(QWidget* window);

}  // namespace kestravin
