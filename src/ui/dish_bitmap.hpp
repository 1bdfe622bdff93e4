// The decorative picture along the left edge of the transfer dialogs: a dish under the sky.
#pragma once

#include <QPixmap>

namespace kestravin {

QPixmap DishBitmap(int height);

}  // namespace kestravin
