/*
 * Runs each built program as a child process with --version and with --help, and checks its exit
 * status, stdout and stderr. Programs() pairs each program's name with a path given by a
 * build-time macro, and adds the editor only when KESTRAVIN_EDITOR is defined. Both tests first
 * clear the display variables, so a program with a window must answer these options without
 * opening one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/run_command.hpp"
#include "support/version.hpp"

namespace kestravin {
namespace {

using testing::CommandResult;

struct Program {
  const char* name;
  const char* path;
};

std::vector<Program> Programs() {
  std::vector<Program> out = {{"kestravin-cli", KESTRAVIN_CLI},
                              {"kestravin-stbsim", KESTRAVIN_STBSIM}};
#ifdef KESTRAVIN_EDITOR
  out.push_back({"kestravin", KESTRAVIN_EDITOR});
#endif
  return out;
}

// Without a display: the editor must answer before it would open a window.
void ForgetTheDisplay() {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("QT_QPA_PLATFORM");
}

TEST(Version, EveryProgramPrintsTheProjectVersion) {
  // An empty or mistyped substitution would make every program agree on nothing.
  unsigned major = 0, minor = 0, patch = 0;
  char extra = 0;
  // sscanf returns 3 only when three unsigned numbers are read and nothing follows them: a
  // trailing suffix fills extra and gives 4, and an empty string gives EOF.
  EXPECT_EQ(std::sscanf(kProgramVersion, "%u.%u.%u%c", &major, &minor, &patch, &extra), 3)
      << kProgramVersion;
  ForgetTheDisplay();
  for (const auto& program : Programs()) {
    SCOPED_TRACE(program.name);
    const CommandResult result = testing::RunCommand(program.path, {"--version"});
    EXPECT_EQ(result.status, 0);
    // The expected line is the program name, one space, kProgramVersion and a newline, with
    // nothing on stderr.
    EXPECT_EQ(result.out, std::string(program.name) + " " + kProgramVersion + "\n");
    EXPECT_EQ(result.err, "");
  }
}

TEST(Version, HelpNamesTheProgramAndItsVersionOption) {
  ForgetTheDisplay();
  for (const auto& program : Programs()) {
    SCOPED_TRACE(program.name);
    const CommandResult result = testing::RunCommand(program.path, {"--help"});
    EXPECT_EQ(result.status, 0);
    // Only substrings are searched, so the layout and wording of the help text are free.
    EXPECT_NE(result.out.find(program.name), std::string::npos);
    EXPECT_NE(result.out.find("--version"), std::string::npos);
  }
}

}  // namespace
}  // namespace kestravin
