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

  void ShowMessage(std::string_view text, std::string_view title = kAppTitle,
                   MessageIcon icon = MessageIcon::None) {
    Show(text, title, icon);
  }
  bool AskYesNo(std::string_view text, std::string_view title = kAppTitle) {
    return Ask(text, title);
  }

 protected:
  virtual void Show(std::string_view text, std::string_view title, MessageIcon icon) = 0;
  virtual bool Ask(std::string_view text, std::string_view title) = 0;
};

}  // namespace kestravin
