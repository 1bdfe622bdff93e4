// The application: its names, its language, the main window, and a file named on the command
// line.
#pragma once

#include <QStringList>

namespace kestravin {

class Application {
 public:
  // Shows the main window in the system locale's language (English when Kestravin has no
  // translation for it), sets the template up and opens the first argument as File → Open
  // does; returns the event loop's status.
  int Run(const QStringList& arguments);
};

}  // namespace kestravin
