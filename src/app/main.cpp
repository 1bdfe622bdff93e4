// kestravin: the desktop editor.
#include <QApplication>

#include <iostream>

#include "app/c_dunmarrow_app.hpp"
#include "support/memory_guard.hpp"

int main(int argc, char** argv) {
  return kestravin::RunGuardingMemory(
      [&argc, argv] {
        QApplication qt(argc, argv);
        return kestravin::CDunmarrowApp().Run(QApplication::arguments());
      },
      std::cerr);
}
