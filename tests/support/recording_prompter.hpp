// A prompter for tests: records every message and answers questions from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "support/prompter.hpp"

namespace kestravin::testing {

struct RecordedMessage {
  std::string text;
  std::string title;
  MessageIcon icon;
};

class RecordingPrompter : public Prompter {
 public:
  // The texts of the messages shown so far.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& m : messages)
      out.push_back(m.text);
    return out;
  }

  std::vector<RecordedMessage> messages;
  std::vector<RecordedMessage> questions;
  std::deque<bool> answers;  // Yes or No for each question in turn; No when they run out

 protected:
  void Show(std::string_view text, std::string_view title, MessageIcon icon) override {
    messages.push_back({std::string(text), std::string(title), icon});
  }

  bool Ask(std::string_view text, std::string_view title) override {
    questions.push_back({std::string(text), std::string(title), MessageIcon::None});
    if (answers.empty()) return false;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
  }
};

}  // namespace kestravin::testing
