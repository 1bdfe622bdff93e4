#include "app/application.hpp"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QTimer>

#include "app/main_window.hpp"
#include "ui/interface_language.hpp"

namespace kestravin {

int Application::Run(const QStringList& arguments) {
  QApplication::setOrganizationName("Kestravin");
  QApplication::setApplicationName("Kestravin");
  QApplication::setWindowIcon(QIcon::fromTheme("kestravin", QIcon(":/kestravin.png")));
  const InterfaceLanguage language(QLocale::system());  // before any text is set
  MainWindow frame;
  frame.show();
  // Once the window shows: the template, then the file the command line names.
  QTimer::singleShot(0, &frame, [&frame, arguments] {
    if (!frame.StartUp()) return QApplication::quit();
    if (arguments.size() > 1) frame.OpenPath(arguments.at(1));
  });
  return QApplication::exec();
}

}  // namespace kestravin
