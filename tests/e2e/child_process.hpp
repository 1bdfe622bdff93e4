// A program of the build run in the background with its output captured as it comes, so a
// test can wait for a line, send a signal, and never wait without a bound.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace kestravin::testing {

class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& args);
  ~ChildProcess();  // a child still running is killed
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  // Reads output until `text` has appeared on stdout (or stderr), or the time is up.
  bool WaitForOut(const std::string& text, std::chrono::milliseconds limit);
  bool WaitForErr(const std::string& text, std::chrono::milliseconds limit);
  void Signal(int signal) const;
  // The exit status, or nothing when the child has not ended in time (it is then killed) or
  // did not exit normally.
  std::optional<int> Wait(std::chrono::milliseconds limit);

  const std::string& Out() const { return out_; }
  const std::string& Err() const { return err_; }

 private:
  // Reads what is there, waiting up to `wait`; false when both pipes are closed.
  bool Pump(std::chrono::milliseconds wait);
  bool WaitFor(const std::string& stream, const std::string& text, std::chrono::milliseconds limit);

  int pid_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  std::string out_;
  std::string err_;
};

}  // namespace kestravin::testing
