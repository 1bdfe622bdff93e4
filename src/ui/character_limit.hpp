// A text box that refuses typing past a number of characters, counted as the forms count them
// (characters, not bytes or UTF-16 units).
#pragma once

class QLineEdit;

namespace kestravin {

// Typing or pasting that would take the box past `limit` characters is refused as it happens.
// A longer text put in by the program is shown whole (a record from a wider template), and
// may be shortened; OK's check refuses it until it fits.
void LimitCharacters(QLineEdit* box, int limit);

}  // namespace kestravin
