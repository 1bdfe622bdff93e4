// The folder each kind of file chooser was last left in, kept in the settings, so that the
// next choice of the same kind of file starts where the user was.
#pragma once

#include <QString>

namespace kestravin {

// The kind of a chooser: opening or saving, and the extensions it offers (".bin .ddf"), which
// stay the same whatever language the descriptions are shown in.
QString ChooserKind(bool save, const QString& filter);

// The folder the chooser of `kind` was last left in, when it still exists; empty otherwise.
QString LastFolder(const QString& kind);

// Remembers the folder of the file chosen in the chooser of `kind`.
void RememberFolder(const QString& kind, const QString& chosen_file);

}  // namespace kestravin
