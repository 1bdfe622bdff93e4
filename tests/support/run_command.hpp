// Runs a program of the build and captures what it prints.
#pragma once

#include <string>
#include <vector>

namespace kestravin::testing {

struct CommandResult {
  int status = -1;  // the exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// Runs `program` with `args` (no shell involved), stdin from /dev/null or from `input`.
CommandResult RunCommand(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = {});

}  // namespace kestravin::testing
