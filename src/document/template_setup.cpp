#include "document/template_setup.hpp"

#include <cstdio>

#include "support/config_paths.hpp"
#include "template/compiled_template.hpp"
#include "template/template_parser.hpp"

namespace kestravin {

bool LoadTemplateHeader(RecordTemplate& tmpl, Prompter& prompter, bool save,
                        const std::string& compiled_path) {
  const auto header = prompter.ChooseOpenFile(kTemplateFilter);
  if (!header) return false;
  if (!ParseTemplate(*header, tmpl, prompter)) {
    prompter.ShowMessage("ParseTemplate failed!");
    return false;
  }
  if (save) {
    EnsureFolder(ConfigFolder());
    SaveCompiledTemplate(compiled_path, tmpl, prompter);
  }
  return true;
}

bool SetUpTemplate(RecordTemplate& tmpl, Prompter& prompter) {
  if (LoadCompiledTemplate(CompiledTemplateReadPath(), tmpl, prompter)) return true;
  if (prompter.AskYesNo("Load Template ?")) {
    return LoadTemplateHeader(tmpl, prompter, true, CompiledTemplateWritePath());
  }
  std::remove(CompiledTemplateWritePath().c_str());
  return false;
}

}  // namespace kestravin
