#include "cli/cli_context.hpp"

#include <iostream>

#include "support/config_paths.hpp"
#include "template/compiled_template.hpp"
#include "template/template_parser.hpp"

namespace kestravin::cli {

void CliPrompter::Show(std::string_view text, std::string_view title, MessageIcon) {
  std::cerr << title << ": " << text << '\n';
}

bool CliPrompter::Ask(std::string_view text, std::string_view title) {
  std::cerr << title << ": " << text << (answer_yes_ ? " [yes]" : " [no]") << '\n';
  return answer_yes_;
}

bool CliContext::LoadTemplate() {
  const bool header = template_path.size() > 2 && template_path.ends_with(".h");
  if (!header) {
    const std::string path = template_path.empty() ? CompiledTemplateReadPath() : template_path;
    return LoadCompiledTemplate(path, tmpl, prompter);
  }
  std::string reason;
  if (ParseTemplate(template_path, tmpl, prompter, &reason)) return true;
  prompter.ShowMessage("ParseTemplate failed!");
  Fail(reason);
  return false;
}

void CliContext::Fail(const std::string& reason) {
  if (!reason.empty()) std::cerr << "kestravin-cli: " << reason << '\n';
  status = kFailed;
}

}  // namespace kestravin::cli
