/*
 * Holds what the commands share. The prompter writes every message to stderr and answers each
 * question from the context's yes flag. It also loads the template, falling back to the bundled
 * header, parses the --chunk and --write words and opens a file for reading. Failures set the
 * status to 1, and callers check the bool results and stop.
 */
#include "cli/cli_context.hpp"

#include <algorithm>
#include <iostream>

#include "document/second_file.hpp"
#include "support/bundled_template.hpp"
#include "support/config_paths.hpp"
#include "template/compiled_template.hpp"
#include "template/template_parser.hpp"

namespace kestravin::cli {

void CliPrompter::Show(std::string_view text, std::string_view title, MessageIcon) {
  std::cerr << title << ": " << text << '\n';
}

void CliPrompter::ShowWithCause(std::string_view text, std::string_view cause,
                                std::string_view title, MessageIcon) {
  std::cerr << title << ": " << text << "\nkestravin-cli: " << cause << '\n';
}

bool CliPrompter::Ask(std::string_view text, std::string_view title) {
  // The answer is printed next to the question, so the log of a non-interactive run shows what was
  // chosen.
  std::cerr << title << ": " << text << (answer_yes_ ? " [yes]" : " [no]") << '\n';
  return answer_yes_;
}

namespace {

// A first run after installing has no compiled template yet: the header that ships stands in,
// said once on stderr. Empty when there is none.
std::string BundledTemplateInstead() {
  const std::string bundled = BundledTemplatePath();
  if (bundled.empty()) return {};
  std::cerr << "kestravin-cli: there is no compiled template " << CompiledTemplateWritePath()
            << " yet, so the bundled template " << bundled << " is used\n";
  return bundled;
}

}  // namespace

bool CliContext::LoadTemplate() {
  // The bundled header is used only when no --template was given and no compiled template exists.
  // If none ships either, the path stays empty and the compiled path is still tried.
  if (template_path.empty() && !PathExists(CompiledTemplateReadPath())) {
    template_path = BundledTemplateInstead();
  }
  // Only a name longer than ".h" counts as a header: "a.h" is parsed, while ".h" alone is loaded
  // as a compiled template.
  const bool header = template_path.size() > 2 && template_path.ends_with(".h");
  if (!header) {
    const std::string path = template_path.empty() ? CompiledTemplateReadPath() : template_path;
    if (LoadCompiledTemplate(path, tmpl, prompter)) return true;
    // No reason is printed here, only the status set.
    status = kFailed;
    return false;
  }
  std::string reason;
  if (ParseTemplate(template_path, tmpl, prompter, &reason)) return true;
  prompter.ShowMessage("ParseTemplate failed!");
  Fail(reason);
  return false;
}

ChunkChoice ChunkFromOption(const std::string& chunk) {
  // Anything but "user" reads the default chunk; the option's IsMember check limits it to the two
  // words.
  return chunk == "user" ? ChunkChoice{false, true} : ChunkChoice{true, false};
}

ChunkChoice WriteChoice(const std::string& write) {
  ChunkChoice choice{false, false};
  std::size_t start = 0;
  // Splits on commas, including an empty last word, and ignores unknown words: "user,default" sets
  // both, "user," sets only user, and "" sets neither.
  while (start <= write.size()) {
    const std::size_t comma = std::min(write.find(',', start), write.size());
    const std::string word = write.substr(start, comma - start);
    choice.defaultChunk |= word == "default";
    choice.userChunk |= word == "user";
    start = comma + 1;
  }
  return choice;
}

bool OpenForReading(CliContext& ctx, ChannelDocument& doc, const std::string& path,
                    const std::string& chunk) {
  if (!ctx.LoadTemplate()) return false;
  std::string reason;
  if (!OpenSecondFile(doc, path, chunk == "user", ctx.tmpl, reason)) {
    ctx.Fail(reason);
    return false;
  }
  PrintOpenWarnings(doc);
  return true;
}

void PrintOpenWarnings(const ChannelDocument& doc) {
  for (const std::string& warning : doc.OpenWarnings())
    std::cerr << "warning: " << warning << '\n';
}

void CliContext::Fail(const std::string& reason) {
  // An empty reason marks the failure silently, for callers whose message has already been shown.
  if (!reason.empty()) std::cerr << "kestravin-cli: " << reason << '\n';
  status = kFailed;
}

}  // namespace kestravin::cli
