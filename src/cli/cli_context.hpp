// What every kestravin-cli command shares: the global options, the prompter that prints
// messages as "TITLE: TEXT", and the template.
#pragma once

#include <string>

#include "document/channel_document.hpp"
#include "support/prompter.hpp"
#include "template/record_template.hpp"

namespace kestravin::cli {

// 130 is what a shell reports for a program ended by Ctrl-C.
enum ExitStatus { kDone = 0, kFailed = 1, kBadUsage = 2, kInterrupted = 130 };

class CliPrompter : public Prompter {
 public:
  explicit CliPrompter(const bool& answer_yes) : answer_yes_(answer_yes) {}

  // What the chunk choices and the save dialog answer, set by the command.
  ChunkChoice chunk_answer;
  std::string save_answer;

 protected:
  void Show(std::string_view text, std::string_view title, MessageIcon icon) override;
  void ShowWithCause(std::string_view text, std::string_view cause, std::string_view title,
                     MessageIcon icon) override;
  bool Ask(std::string_view text, std::string_view title) override;
  std::optional<ChunkChoice> Chunks(std::string_view, ChunkChoice, bool) override {
    return chunk_answer;
  }
  std::optional<std::string> SaveFile(std::string_view) override {
    if (save_answer.empty()) return std::nullopt;
    return save_answer;
  }

 private:
  const bool& answer_yes_;
};

struct CliContext {
  std::string template_path;  // --template; empty for the editor's own compiled template
  bool yes = false;
  bool no = false;
  CliPrompter prompter{yes};
  RecordTemplate tmpl;
  int status = kDone;

  // Loads the template named by --template (a "*.h" header is parsed) or the editor's own;
  // a template that does not load fails the command.
  bool LoadTemplate();
  // Prints a failure that has no message of the editor's own.
  void Fail(const std::string& reason);
};

// The --chunk option of the commands that open a file: "default" or "user".
ChunkChoice ChunkFromOption(const std::string& chunk);
// The --write option of the commands that save an image: "default", "user" or both,
// separated by a comma.
ChunkChoice WriteChoice(const std::string& write);

// Opens a flash image through the chosen chunk, or a default-database file, without the
// rewrite that opening a default-database file in the editor does. False after saying why.
bool OpenForReading(CliContext& ctx, ChannelDocument& doc, const std::string& path,
                    const std::string& chunk);

// What the opened image lacks, as "warning: …" lines on stderr.
void PrintImageWarnings(const ChannelDocument& doc);

}  // namespace kestravin::cli
