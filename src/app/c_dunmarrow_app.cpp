#include "app/c_dunmarrow_app.hpp"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include "app/c_main_frame.hpp"

namespace kestravin {

int CDunmarrowApp::Run(const QStringList& arguments) {
  QApplication::setOrganizationName("Kestravin");
  QApplication::setApplicationName("Kestravin");
  QApplication::setWindowIcon(QIcon::fromTheme("kestravin", QIcon(":/kestravin.png")));
  CMainFrame frame;
  frame.show();
  // Once the window shows: the template, then the file the command line names.
  QTimer::singleShot(0, &frame, [&frame, arguments] {
    frame.StartUp();
    if (arguments.size() > 1) frame.OpenPath(arguments.at(1));
  });
  return QApplication::exec();
}

}  // namespace kestravin
