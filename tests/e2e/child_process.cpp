/*
 * Starts a program with posix_spawn, with its stdin on /dev/null and its stdout and stderr on two
 * pipes whose read ends the object keeps. Pump polls both pipes, appends what arrives to out_ and
 * err_, and closes a pipe at end of file. WaitFor, Wait and the destructor all read through Pump.
 * Wait reaps the child and then drains both pipes, so output written just before exit is kept.
 */
#include "e2e/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace kestravin::testing {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args) {
  int out[2];
  int err[2];
  // O_CLOEXEC keeps these pipe ends out of the spawned program. dup2 in the child makes the new
  // descriptors 1 and 2 without that flag.
  if (::pipe2(out, O_CLOEXEC) != 0) return;
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  std::vector<std::string> storage = {program};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : storage)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // When spawning fails, pid_ stays -1. The parent's write ends are still closed below, so the
  // read ends see end of file at once.
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    pid_ = pid;
  }
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  outFd_ = out[0];
  errFd_ = err[0];
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (outFd_ >= 0) ::close(outFd_);
  if (errFd_ >= 0) ::close(errFd_);
}

bool ChildProcess::Pump(std::chrono::milliseconds wait) {
  pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
  // With both pipes closed, poll would return at once. Sleeping keeps Wait's polling loop from
  // spinning.
  if (outFd_ < 0 && errFd_ < 0) {
    std::this_thread::sleep_for(wait);
    return false;
  }
  ::poll(fds, 2, static_cast<int>(wait.count()));
  int* fdsOwned[2] = {&outFd_, &errFd_};
  std::string* sinks[2] = {&out_, &err_};
  for (int i = 0; i < 2; ++i) {
    if (*fdsOwned[i] < 0 || fds[i].revents == 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(*fdsOwned[i], buffer, sizeof buffer);
    // A read of zero (end of file) or an error closes that pipe and marks it -1, so later rounds
    // skip it.
    if (n > 0) {
      sinks[i]->append(buffer, static_cast<std::size_t>(n));
    } else {
      ::close(*fdsOwned[i]);
      *fdsOwned[i] = -1;
    }
  }
  return outFd_ >= 0 || errFd_ >= 0;
}

bool ChildProcess::WaitFor(const std::string& stream, const std::string& text,
                           std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  const std::string& sink = stream == "out" ? out_ : err_;
  while (sink.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // Pump returns false once both pipes are closed. The text is checked once more because that
    // last read may have brought it.
    if (!Pump(std::chrono::milliseconds(20)) && sink.find(text) == std::string::npos) {
      return false;
    }
  }
  return true;
}

bool ChildProcess::WaitForOut(const std::string& text, std::chrono::milliseconds limit) {
  return WaitFor("out", text, limit);
}

bool ChildProcess::WaitForErr(const std::string& text, std::chrono::milliseconds limit) {
  return WaitFor("err", text, limit);
}

void ChildProcess::Signal(int signal) const {
  if (pid_ > 0) ::kill(pid_, signal);
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
  if (pid_ <= 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  for (;;) {
    Pump(std::chrono::milliseconds(10));
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
      return std::nullopt;
    }
  }
  pid_ = -1;
  while (Pump(std::chrono::milliseconds(10))) {
  }
  if (!WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

}  // namespace kestravin::testing
