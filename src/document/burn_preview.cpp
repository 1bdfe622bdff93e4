/*
 * Builds the burn preview by opening the receiver's backup and the file to be sent as two separate
 * documents and comparing their lineups for each chosen database. The differences become a
 * question and a detailed listing. Messages from the open flows go to a prompter that keeps only
 * the first one, which is added to the failure text.
 */
#include "document/burn_preview.hpp"

#include <utility>

#include "document/channel_document.hpp"
#include "document/second_file.hpp"

namespace kestravin {
namespace {

// The open flows' messages are kept, not shown: the preview's own line says what failed, with
// the first of them.
class KeptMessages : public Prompter {
 public:
  std::string first;

 protected:
  void Show(std::string_view text, std::string_view, MessageIcon) override {
    if (first.empty()) first = text;
  }
  // Any question asked during the open is answered no.
  bool Ask(std::string_view, std::string_view) override { return false; }
};

DatabasePreview Preview(const std::string& backup, const std::string& file, bool user,
                        const RecordTemplate& tmpl) {
  KeptMessages prompter;
  DatabasePreview preview;
  preview.database = user ? "user database" : "default database";
  ChannelDocument receiver(prompter);
  ChannelDocument sent(prompter);
  std::string reason;
  // The backup is opened first, so when both fail only the receiver's side is named.
  if (!OpenSecondFile(receiver, backup, user, tmpl, reason)) {
    preview.failure = "the receiver's " + preview.database + " does not open";
  } else if (!OpenSecondFile(sent, file, user, tmpl, reason)) {
    preview.failure = "the file's " + preview.database + " does not open";
  } else {
    preview.diff = CompareLineups(receiver.Database(), sent.Database());
    preview.compared = true;
  }
  // The first kept message is added only when the comparison did not happen.
  if (!preview.compared && !prompter.first.empty()) preview.failure += " (" + prompter.first + ")";
  return preview;
}

// "12 services added, 3 removed, 40 moved": the counts that are not 0.
std::string GroupWords(const DiffGroup& group, const char* one, const char* many) {
  std::string words;
  const auto part = [&](std::size_t count, const char* what) {
    if (count == 0) return;
    // The first nonzero count carries the noun and later ones only the number. With added 12,
    // removed 3, moved 40 and "service"/"services", the result is "12 services added, 3 removed,
    // 40 moved".
    words += words.empty() ? std::to_string(count) + " " + (count == 1 ? one : many) + " "
                           : ", " + std::to_string(count) + " ";
    words += what;
  };
  part(group.added.size(), "added");
  part(group.removed.size(), "removed");
  part(group.changed.size(), "changed");
  part(group.moved.size(), "moved");
  return words;
}

std::string ChangeWords(const DatabasePreview& preview) {
  std::string words;
  for (std::string group : {GroupWords(preview.diff.satellites, "satellite", "satellites"),
                            GroupWords(preview.diff.transponders, "TP", "TPs"),
                            GroupWords(preview.diff.services, "service", "services")}) {
    if (group.empty()) continue;
    // Groups without changes drop out; the rest are joined with "; ".
    words += (words.empty() ? "" : "; ") + group;
  }
  return words;
}

}  // namespace

std::vector<DatabasePreview> PreviewBurn(const std::string& backup, const std::string& file,
                                         ChunkChoice chunks, const RecordTemplate& tmpl) {
  std::vector<DatabasePreview> previews;
  if (chunks.defaultChunk) previews.push_back(Preview(backup, file, false, tmpl));
  if (chunks.userChunk) previews.push_back(Preview(backup, file, true, tmpl));
  return previews;
}

std::string PreviewSummary(const DatabasePreview& preview) {
  if (!preview.compared) return preview.database + ": cannot be compared: " + preview.failure;
  return preview.database + ": " + DiffSummary(preview.diff);
}

// An empty list also counts as changing nothing, and a preview that failed counts as a change.
bool BurnChangesNothing(const std::vector<DatabasePreview>& previews) {
  for (const DatabasePreview& preview : previews) {
    if (!preview.compared || !preview.diff.Empty()) return false;
  }
  return true;
}

std::string BurnQuestion(const std::vector<DatabasePreview>& previews) {
  std::string names;
  for (const DatabasePreview& preview : previews)
    names += (names.empty() ? "" : " and ") + preview.database;
  // Names are joined with " and " in preview order.
  if (BurnChangesNothing(previews)) return "The receiver already holds this " + names + ".";
  std::string text;
  for (const DatabasePreview& preview : previews) {
    // Databases that compared equal are left out of the question.
    if (preview.compared && preview.diff.Empty()) continue;
    if (!text.empty()) text += " ";
    if (!preview.compared) {
      text +=
          "The receiver's " + preview.database + " could not be compared: " + preview.failure + ".";
    } else {
      text += "The receiver's " + preview.database + " will change: " + ChangeWords(preview) + ".";
    }
  }
  return text + " Burn?";
}

std::string BurnDetails(const std::vector<DatabasePreview>& previews) {
  std::string details;
  for (const DatabasePreview& preview : previews) {
    if (!details.empty()) details += "\n";
    details += PreviewSummary(preview) + "\n";
    if (!preview.compared) continue;
    for (const std::string& line : DiffLines(preview.diff))
      details += line + "\n";
  }
  return details;
}

}  // namespace kestravin
