/*
 * Runs a program with its three standard streams redirected to files in a fresh TempDir, waits for
 * it, and reads back what it wrote. Standard input is always a file holding `input`, which is
 * empty by default. The exit status is kept only for a normal exit; otherwise it stays -1.
 */
#include "support/run_command.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "support/temp_dir.hpp"

extern char** environ;

namespace kestravin::testing {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

CommandResult RunCommand(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input) {
  TempDir dir;
  const std::string in = dir.WriteText("stdin", input);
  const std::string out = dir.File("stdout");
  const std::string err = dir.File("stderr");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

  // argv points into these strings, so they must outlive the spawn call. argv[0] is the program
  // path itself, and the array ends with nullptr as exec requires.
  std::vector<std::string> argv_storage = {program};
  argv_storage.insert(argv_storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_storage)
    argv.push_back(a.data());
  argv.push_back(nullptr);

  CommandResult result;
  pid_t pid = 0;
  // posix_spawn does no PATH search, so `program` must name the file itself. When the spawn fails,
  // status stays -1.
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  // Both files are read only after waitpid, when the child has finished writing. The TempDir
  // deletes them when it goes out of scope on return.
  result.out = Slurp(out);
  result.err = Slurp(err);
  return result;
}

}  // namespace kestravin::testing
