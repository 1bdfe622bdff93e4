// kestravin: the desktop editor.
#include <QApplication>

#include <cstdio>

#include "app/c_dunmarrow_app.hpp"
#include "app/terminal_options.hpp"

int main(int argc, char** argv) {
  // --help and --version need no window, so they work without a display.
  if (const auto status = kestravin::AnswerOnTerminal(argc, argv, stdout)) return *status;
  QApplication qt(argc, argv);
  return kestravin::CDunmarrowApp().Run(QApplication::arguments());
}
