// A prompter for fuzz targets: counts messages, answers No.
#pragma once

#include "support/prompter.hpp"

namespace kestravin::fuzz {

class SilentPrompter : public Prompter {
 public:
  int shown = 0;

 protected:
  void Show(std::string_view, std::string_view, MessageIcon) override { ++shown; }
  bool Ask(std::string_view, std::string_view) override { return false; }
};

}  // namespace kestravin::fuzz
