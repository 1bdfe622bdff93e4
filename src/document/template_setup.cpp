#include "document/template_setup.hpp"

#include <cstdio>

#include "support/bundled_template.hpp"
#include "support/config_paths.hpp"
#include "template/compiled_template.hpp"
#include "template/template_parser.hpp"

namespace kestravin {

bool ReadTemplateHeader(const std::string& header, RecordTemplate& tmpl, Prompter& prompter,
                        std::string& reason) {
  if (ParseTemplate(header, tmpl, prompter, &reason)) return true;
  const auto slash = header.rfind('/');
  reason = header.substr(slash == std::string::npos ? 0 : slash + 1) + ": " + reason;
  return false;
}

bool KeepCompiledTemplate(const RecordTemplate& tmpl, Prompter& prompter,
                          const std::string& compiled_path) {
  EnsureFolder(ConfigFolder());
  return SaveCompiledTemplate(compiled_path, tmpl, prompter);
}

bool LoadTemplateHeader(RecordTemplate& tmpl, Prompter& prompter, bool save,
                        const std::string& compiled_path, const std::string& suggested) {
  const auto header = suggested.empty() ? prompter.ChooseOpenFile(kTemplateFilter)
                                        : prompter.ChooseOpenFile(kTemplateFilter, suggested);
  if (!header) return false;
  std::string reason;
  if (!ReadTemplateHeader(*header, tmpl, prompter, reason)) {
    prompter.ShowFailure("ParseTemplate failed!", reason);
    return false;
  }
  if (save) KeepCompiledTemplate(tmpl, prompter, compiled_path);
  return true;
}

bool SetUpTemplate(RecordTemplate& tmpl, Prompter& prompter) {
  if (LoadCompiledTemplate(CompiledTemplateReadPath(), tmpl, prompter)) return true;
  if (prompter.AskYesNo("Load Template ?")) {
    return LoadTemplateHeader(tmpl, prompter, true, CompiledTemplateWritePath(),
                              BundledTemplatePath());
  }
  std::remove(CompiledTemplateWritePath().c_str());
  return false;
}

}  // namespace kestravin
