// The editor's answers to the core's messages and questions: message boxes with the core's
// texts in the user's language (English: the exact texts), and the chunk and file choices.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "support/prompter.hpp"

namespace kestravin {

// A modal box with `text`, `title`, the icon and an OK button.
void ShowMessageBox(QWidget* parent, const QString& text, const QString& title, MessageIcon icon);

class QtPrompter : public Prompter {
 public:
  explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}

  void SetParent(QWidget* parent) { parent_ = parent; }

 protected:
  void Show(std::string_view text, std::string_view title, MessageIcon icon) override;
  void ShowWithCause(std::string_view text, std::string_view cause, std::string_view title,
                     MessageIcon icon) override;
  bool Ask(std::string_view text, std::string_view title) override;
  Answer AskOrCancel(std::string_view text, std::string_view title,
                     const AnswerWords& words) override;
  std::optional<ChunkChoice> Chunks(std::string_view caption, ChunkChoice initial,
                                    bool exclusive) override;
  std::optional<std::string> SaveFile(std::string_view filter) override;
  std::optional<std::string> OpenFile(std::string_view filter) override;
  std::optional<std::string> OpenFileAt(std::string_view filter,
                                        std::string_view suggested) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace kestravin
