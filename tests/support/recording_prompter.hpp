// A prompter for tests: records every message and answers questions from a script.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "support/prompter.hpp"

namespace kestravin::testing {

struct RecordedMessage {
  std::string text;
  std::string title;
  MessageIcon icon;
  std::string cause;  // what a failure's message gave as its cause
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
  // Answers to the questions that may be cancelled, in turn; when they run out, `answers`.
  std::deque<Answer> cancellableAnswers;
  // Answers to the chunk choices and save dialogs in turn; Cancel when they run out.
  std::deque<std::optional<ChunkChoice>> chunkAnswers;
  std::deque<std::optional<std::string>> fileAnswers;
  std::vector<std::string> chunkCaptions;  // the captions of the chunk choices shown
  std::vector<ChunkChoice> chunkInitials;  // the boxes each chunk choice started with
  std::vector<std::string> fileFilters;    // the filters of the save dialogs shown

 protected:
  void Show(std::string_view text, std::string_view title, MessageIcon icon) override {
    messages.push_back({std::string(text), std::string(title), icon, {}});
  }

  void ShowWithCause(std::string_view text, std::string_view cause, std::string_view title,
                     MessageIcon icon) override {
    messages.push_back({std::string(text), std::string(title), icon, std::string(cause)});
  }

  bool Ask(std::string_view text, std::string_view title) override {
    questions.push_back({std::string(text), std::string(title), MessageIcon::None, {}});
    if (answers.empty()) return false;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
  }

  Answer AskOrCancel(std::string_view text, std::string_view title,
                     const AnswerWords& words) override {
    if (cancellableAnswers.empty()) return Prompter::AskOrCancel(text, title, words);
    questions.push_back({std::string(text), std::string(title), MessageIcon::None, {}});
    const Answer answer = cancellableAnswers.front();
    cancellableAnswers.pop_front();
    return answer;
  }

  std::optional<ChunkChoice> Chunks(std::string_view caption, ChunkChoice initial, bool) override {
    chunkCaptions.emplace_back(caption);
    chunkInitials.push_back(initial);
    return Next(chunkAnswers);
  }

  std::optional<std::string> SaveFile(std::string_view filter) override {
    fileFilters.emplace_back(filter);
    return Next(fileAnswers);
  }

  std::optional<std::string> OpenFile(std::string_view filter) override {
    fileFilters.emplace_back(filter);
    return Next(fileAnswers);
  }

 private:
  template <typename T>
  static std::optional<T> Next(std::deque<std::optional<T>>& queue) {
    if (queue.empty()) return std::nullopt;
    std::optional<T> next = queue.front();
    queue.pop_front();
    return next;
  }
};

}  // namespace kestravin::testing
