/*
 * Gets the editor a template at start. A stored compiled template is used if it loads; otherwise
 * the user is asked, a header is parsed, and the compiled result is written to the config folder
 * for later starts. The parse and keep steps are shared by the first-start path and by
 * LoadTemplateHeader.
 */
#include "document/template_setup.hpp"

#include <cstdint>
#include <vector>

#include "support/bundled_template.hpp"
#include "support/config_paths.hpp"
#include "support/file_io.hpp"
#include "template/compiled_template.hpp"
#include "template/template_parser.hpp"

namespace kestravin {

bool ReadTemplateHeader(const std::string& header, RecordTemplate& tmpl, Prompter& prompter,
                        std::string& reason) {
  if (ParseTemplate(header, tmpl, prompter, &reason)) return true;
  const auto slash = header.rfind('/');
  // Only the file name after the last "/" is put in front of the reason: "/a/b/receiver.h" gives
  // "receiver.h: " followed by the parser's reason.
  reason = header.substr(slash == std::string::npos ? 0 : slash + 1) + ": " + reason;
  return false;
}

bool KeepCompiledTemplate(const RecordTemplate& tmpl, Prompter& prompter,
                          const std::string& compiled_path) {
  // The folder is made first and its result is not checked; the save's result is what is returned.
  EnsureFolder(ConfigFolder());
  return SaveCompiledTemplate(compiled_path, tmpl, prompter);
}

bool LoadTemplateHeader(RecordTemplate& tmpl, Prompter& prompter, bool save,
                        const std::string& compiled_path, const std::string& suggested) {
  // Without a suggestion, the chooser opens with no file preselected.
  const auto header = suggested.empty() ? prompter.ChooseOpenFile(kTemplateFilter)
                                        : prompter.ChooseOpenFile(kTemplateFilter, suggested);
  if (!header) return false;
  std::string reason;
  if (!ReadTemplateHeader(*header, tmpl, prompter, reason)) {
    prompter.ShowFailure("ParseTemplate failed!", reason);
    return false;
  }
  // The save's result is ignored: a parsed header counts as loaded even when it could not be kept.
  if (save) KeepCompiledTemplate(tmpl, prompter, compiled_path);
  return true;
}

namespace {

// The bundled header needs no confirmation that it was kept: the user asked for nothing more
// than to go on.
TemplateStart UseBundledTemplate(const std::string& header, RecordTemplate& tmpl,
                                 Prompter& prompter) {
  std::string reason;
  if (!ReadTemplateHeader(header, tmpl, prompter, reason)) {
    prompter.ShowFailure("ParseTemplate failed!", reason);
    return TemplateStart::WithoutTemplate;
  }
  // Not kept, the next start asks again; the editor goes on with the header read.
  const std::vector<std::uint8_t> bytes = CompileTemplate(tmpl);
  // Written quietly through WriteFileAtomically rather than SaveCompiledTemplate. An empty compile
  // result or a failed write still returns Loaded.
  if (!bytes.empty() && EnsureFolder(ConfigFolder()))
    (void)WriteFileAtomically(CompiledTemplateWritePath(), bytes);
  return TemplateStart::Loaded;
}

}  // namespace

TemplateStart SetUpTemplate(RecordTemplate& tmpl, Prompter& prompter) {
  const std::string stored = CompiledTemplateReadPath();
  // A stored template that does not load falls through to the question, as if none were stored.
  if (PathExists(stored) && LoadCompiledTemplate(stored, tmpl, prompter))
    return TemplateStart::Loaded;
  const std::string bundled = BundledTemplatePath();
  switch (prompter.AskYesNoCancel(kFirstStartQuestion, kAppTitle, kFirstStartWords)) {
    case Answer::Yes:
      if (!bundled.empty()) return UseBundledTemplate(bundled, tmpl, prompter);
      [[fallthrough]];  // a build without the header: the chooser instead
    case Answer::No:
      // The bundled path is offered as the chooser's first choice; when that path is empty, the
      // chooser opens with nothing chosen.
      return LoadTemplateHeader(tmpl, prompter, true, CompiledTemplateWritePath(), bundled)
                 ? TemplateStart::Loaded
                 : TemplateStart::WithoutTemplate;
    // Cancel leaves the switch and ends in Quit.
    case Answer::Cancel:
      break;
  }
  return TemplateStart::Quit;
}

}  // namespace kestravin
