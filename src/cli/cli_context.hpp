// What every kestravin-cli command shares: the global options, the prompter that prints
// messages as "TITLE: TEXT", and the template.
#pragma once

#include <string>

#include "support/prompter.hpp"
#include "template/record_template.hpp"

namespace kestravin::cli {

enum ExitStatus { kDone = 0, kFailed = 1, kBadUsage = 2 };

class CliPrompter : public Prompter {
 public:
  explicit CliPrompter(const bool& answer_yes) : answer_yes_(answer_yes) {}

 protected:
  void Show(std::string_view text, std::string_view title, MessageIcon icon) override;
  bool Ask(std::string_view text, std::string_view title) override;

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

  // Loads the template named by --template (a "*.h" header is parsed) or the editor's own.
  bool LoadTemplate();
  // Prints a failure that has no message of the editor's own.
  void Fail(const std::string& reason);
};

}  // namespace kestravin::cli
