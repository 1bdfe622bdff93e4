/*
 * Converts the open lineup to another template by opening a target document with that template and
 * copying the lineup into it through ConvertLineup. Preview and conversion share Convert; only
 * ConvertToTemplate saves. The TargetPrompter given to the document answers the save's file and
 * chunk questions with the target, and passes every other message and question to the caller. The
 * document lives only for one call, so a preview leaves nothing behind.
 */
#include "document/template_conversion.hpp"

#include <filesystem>
#include <utility>

#include "document/channel_document.hpp"

namespace kestravin {
namespace {

// Passes messages and questions on; the save answers with the target's file and both databases.
class TargetPrompter : public Prompter {
 public:
  TargetPrompter(Prompter& outer, std::string out) : outer_(outer), out_(std::move(out)) {}

  void ShowWithCause(std::string_view text, std::string_view cause, std::string_view title,
                     MessageIcon icon) override {
    outer_.ShowFailure(text, cause, title, icon);
  }

 protected:
  void Show(std::string_view text, std::string_view title, MessageIcon icon) override {
    outer_.ShowMessage(text, title, icon);
  }
  bool Ask(std::string_view text, std::string_view title) override {
    return outer_.AskYesNo(text, title);
  }
  Answer AskOrCancel(std::string_view text, std::string_view title,
                     const AnswerWords& words) override {
    return outer_.AskYesNoCancel(text, title, words);
  }
  std::optional<ChunkChoice> Chunks(std::string_view, ChunkChoice, bool) override {
    // Every save of the target writes both databases of the image.
    return ChunkChoice{true, true};
  }
  // Save As gets out_ without a dialog, so the converted image is written to the target's out
  // path.
  std::optional<std::string> SaveFile(std::string_view) override { return out_; }

 private:
  Prompter& outer_;
  std::string out_;
};

TargetProblem NameProblem(const ConversionTarget& target) {
  const std::string ext = LowerExtension(target.out);
  if (target.image.empty()) {
    // Without an image the target is a default-database file, so only its extension is checked.
    return ext == "df2" || ext == "ddf" ? TargetProblem::None : TargetProblem::NotADefaultDb;
  }
  if (ext != "bin") return TargetProblem::NotAnImage;
  std::error_code error;
  // The error_code overload does not throw. It returns false when either path is missing, so an
  // out path that does not exist yet passes.
  if (std::filesystem::equivalent(target.out, target.image, error)) {
    return TargetProblem::OutIsImage;
  }
  return TargetProblem::None;
}

// The target opened with the new template: the image to put the lineup into, or an empty
// default database that Save writes to `out`.
TargetProblem OpenTarget(ChannelDocument& doc, const RecordTemplate& tmpl,
                         const ConversionTarget& target, const Prompter& prompter, bool& spoke) {
  const TargetProblem problem = NameProblem(target);
  if (problem != TargetProblem::None) return problem;
  // The template is set before either open, so the target is laid out by the new template.
  doc.Database().Template() = tmpl;
  if (target.image.empty()) {
    return doc.StartDefaultDbFile(target.out) ? TargetProblem::None : TargetProblem::NoRoom;
  }
  const std::size_t shown = prompter.MessagesShown();
  if (doc.OpenImageForNewLineup(target.image)) return TargetProblem::None;
  // spoke records whether the failing open showed any message of its own, so the result tells
  // whether a reason has already been shown.
  spoke = prompter.MessagesShown() > shown;
  return TargetProblem::ImageNotOpened;
}

TemplateConversion Convert(ChannelDatabase& from, const RecordTemplate& tmpl,
                           const ConversionTarget& target, TargetPrompter& prompter,
                           ChannelDocument& doc) {
  TemplateConversion conversion;
  conversion.problem = OpenTarget(doc, tmpl, target, prompter, conversion.spoke);
  if (conversion.problem == TargetProblem::None) {
    // Only a target that opened is converted; otherwise result keeps its default values.
    conversion.result = ConvertLineup(from, doc.Database(), target.cut);
  }
  return conversion;
}

}  // namespace

TemplateConversion PreviewConversion(ChannelDatabase& from, const RecordTemplate& tmpl,
                                     const ConversionTarget& target, Prompter& prompter) {
  TargetPrompter answers(prompter, target.out);
  ChannelDocument doc(answers);
  return Convert(from, tmpl, target, answers, doc);
}

TemplateConversion ConvertToTemplate(ChannelDatabase& from, const RecordTemplate& tmpl,
                                     const ConversionTarget& target, Prompter& prompter) {
  TargetPrompter answers(prompter, target.out);
  ChannelDocument doc(answers);
  TemplateConversion conversion = Convert(from, tmpl, target, answers, doc);
  // A refused target, or a lineup that was not built, returns before any save, so nothing is
  // written.
  if (!conversion.Ready()) return conversion;
  // As Save writes them: an image with both of its databases, or the default-database file.
  const int saved = target.image.empty() ? doc.SaveDefaultDbFile() : doc.SaveAsAndClose();
  // written is true only when the save reports 1.
  conversion.written = saved == 1;
  return conversion;
}

std::string ConvertedLine(const ConversionResult& result) {
  return "converted " + std::to_string(result.satellites) + " satellites, " +
         std::to_string(result.transponders) + " transponders, " + std::to_string(result.services) +
         " services";
}

}  // namespace kestravin
