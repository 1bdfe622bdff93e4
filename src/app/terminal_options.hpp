// The editor's options that answer on the terminal before any window (or display) exists.
#pragma once

#include <cstdio>
#include <optional>

namespace kestravin {

// Prints the help or the version to `out` when the command line asks for either and returns
// the exit status; nothing when the editor should start.
std::optional<int> AnswerOnTerminal(int argc, const char* const* argv, std::FILE* out);

}  // namespace kestravin
