// The question a download with a backup asks between the backup and the burn: what the burn
// will change, with every difference under Details; Burn (or Burn anyway) or Cancel.
#pragma once

#include <functional>
#include <string>

#include "document/burn_preview.hpp"

class QWidget;

namespace kestravin {

// True for Burn.
bool AskToBurn(QWidget* parent, const std::vector<DatabasePreview>& previews);

// The download's hook for the worker thread: it compares the backup with `file` there and
// asks on the thread of `context`, waiting for the answer.
std::function<bool(const std::string&)> BurnQuestionHook(QWidget* context, std::string file,
                                                         ChunkChoice chunks, RecordTemplate tmpl);

}  // namespace kestravin
