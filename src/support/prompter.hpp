// How core code talks to the user: messages and yes/no questions. The editor answers with
// message boxes, the command-line tool prints and answers from its options, and tests script
// the answers and record every message.
#pragma once

#include <string>
#include <string_view>

namespace kestravin {

inline constexpr std::string_view kAppTitle = "Kestravin";

enum class MessageIcon { None, Information, Warning, Error };

class Prompter {
 public:
  virtual ~Prompter() = default;

  virtual void ShowMessage(std::string_view text, std::string_view title = kAppTitle,
                           MessageIcon icon = MessageIcon::None) = 0;
  virtual bool AskYesNo(std::string_view text, std::string_view title = kAppTitle) = 0;
};

}  // namespace kestravin
