// How core code talks to the user: messages and yes/no questions. The editor answers with
// message boxes, the command-line tool prints and answers from its options, and tests script
// the answers and record every message.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kestravin {

inline constexpr std::string_view kAppTitle = "Kestravin";

enum class MessageIcon { None, Information, Warning, Error };

enum class Answer { Yes, No, Cancel };

// The words on the buttons of a question that may be cancelled, so that the buttons say what
// they do ("Save", "Discard"); each stands for the answer of its name.
struct AnswerWords {
  std::string_view yes = "Yes";
  std::string_view no = "No";
  std::string_view cancel = "Cancel";
};

// The two boxes of the chunk choice: the default database and the user database of an image.
struct ChunkChoice {
  bool defaultChunk = true;
  bool userChunk = false;

  bool operator==(const ChunkChoice&) const = default;
};

class Prompter {
 public:
  virtual ~Prompter() = default;

  void ShowMessage(std::string_view text, std::string_view title = kAppTitle,
                   MessageIcon icon = MessageIcon::None) {
    ++shown_;
    Show(text, title, icon);
  }
  // A message with the cause behind it (a file's "No such file or directory"): the editor's
  // box keeps it in its details, the command line prints it as a second line. An empty cause
  // shows the message alone.
  void ShowFailure(std::string_view text, std::string_view cause,
                   std::string_view title = kAppTitle, MessageIcon icon = MessageIcon::None) {
    ++shown_;
    if (cause.empty()) return Show(text, title, icon);
    ShowWithCause(text, cause, title, icon);
  }
  // How many messages were shown so far, so that a caller can tell whether a step spoke.
  std::size_t MessagesShown() const { return shown_; }
  bool AskYesNo(std::string_view text, std::string_view title = kAppTitle) {
    return Ask(text, title);
  }
  // A question that may also be cancelled: the editor offers Yes, No and Cancel, or buttons
  // with the given words (Escape and the close box mean Cancel); a prompter without a Cancel
  // answers Yes or No.
  Answer AskYesNoCancel(std::string_view text, std::string_view title = kAppTitle,
                        const AnswerWords& words = {}) {
    return AskOrCancel(text, title, words);
  }
  // The chunk choice "caption" starting from `initial`; nothing on Cancel. In exclusive mode
  // at most one box ends up on.
  std::optional<ChunkChoice> ChooseChunks(std::string_view caption, ChunkChoice initial,
                                          bool exclusive) {
    return Chunks(caption, initial, exclusive);
  }
  // A file to save to, offered with the file types of `filter` ("Desc(*.ext)|..."); nothing
  // on Cancel.
  std::optional<std::string> ChooseSaveFile(std::string_view filter) { return SaveFile(filter); }
  // A file to open, with the file types of `filter`; nothing on Cancel.
  virtual void ShowWithCause(std::string_view text, std::string_view, std::string_view title,
                             MessageIcon icon) {
    Show(text, title, icon);
  }
  std::optional<std::string> ChooseOpenFile(std::string_view filter) { return OpenFile(filter); }
  // The same, starting in the folder of `suggested` with that file chosen.
  std::optional<std::string> ChooseOpenFile(std::string_view filter, std::string_view suggested) {
    return OpenFileAt(filter, suggested);
  }

 protected:
  virtual void Show(std::string_view text, std::string_view title, MessageIcon icon) = 0;
  virtual bool Ask(std::string_view text, std::string_view title) = 0;
  virtual Answer AskOrCancel(std::string_view text, std::string_view title, const AnswerWords&) {
    return Ask(text, title) ? Answer::Yes : Answer::No;
  }
  virtual std::optional<ChunkChoice> Chunks(std::string_view, ChunkChoice, bool) {
    return std::nullopt;
  }
  virtual std::optional<std::string> SaveFile(std::string_view) { return std::nullopt; }
  virtual std::optional<std::string> OpenFile(std::string_view) { return std::nullopt; }
  virtual std::optional<std::string> OpenFileAt(std::string_view filter, std::string_view) {
    return OpenFile(filter);
  }

 private:
  std::size_t shown_ = 0;
};

}  // namespace kestravin
