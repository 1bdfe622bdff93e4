// kestravin: the desktop editor.
#include <QApplication>

#include <cstdio>
#include <iostream>

#include "app/application.hpp"
#include "app/terminal_options.hpp"
#include "support/memory_guard.hpp"

int main(int argc, char** argv) {
  // --help and --version need no window, so they work without a display.
  if (const auto status = kestravin::AnswerOnTerminal(argc, argv, stdout)) return *status;
  return kestravin::RunGuardingMemory(
      [&argc, argv] {
        QApplication qt(argc, argv);
        return kestravin::Application().Run(QApplication::arguments());
      },
      std::cerr);
}
