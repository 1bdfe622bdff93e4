// kestravin: the desktop editor.
#include <QApplication>

#include "app/c_dunmarrow_app.hpp"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  return kestravin::CDunmarrowApp().Run(QApplication::arguments());
}
