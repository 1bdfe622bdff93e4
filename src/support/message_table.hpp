// The texts the core hands to a user, in English. The command line prints them as they are, so
// the English stays the contract; the editor looks each one up in the translation context
// "core" before it shows it.
#pragma once

#include <span>

namespace kestravin {

inline constexpr const char* kCoreTextContext = "core";

// Every core text the editor shows: messages, questions, form refusals, choices, column and
// navigator names, undo step names, transfer steps and endings. A text with changing parts is
// listed once as a pattern, with %1, %2, ... where the parts go.
std::span<const char* const> CoreTexts();

}  // namespace kestravin
