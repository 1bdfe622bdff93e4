// How upload and download show themselves on stderr: a bar with the step's label, the
// percentage, bytes per second and the time left on a terminal; a line per step and per 10 %
// otherwise. Messages end the bar's line first. Ctrl-C (and SIGTERM) set the job's Cancel.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "link/cancel_token.hpp"
#include "link/transfer_job.hpp"
#include "support/prompter.hpp"

namespace kestravin::cli {

struct CliContext;

class TransferConsole : public Prompter {
 public:
  explicit TransferConsole(Prompter& messages);
  ~TransferConsole() override;
  TransferConsole(const TransferConsole&) = delete;
  TransferConsole& operator=(const TransferConsole&) = delete;

  JobCallbacks Callbacks();
  const CancelToken& Cancel() const { return cancel_; }

  // The exit status of a finished job, after saying why it did not finish: kInterrupted
  // after a Ctrl-C, as shells expect.
  int Conclude(const JobResult& result, CliContext& ctx);

 protected:
  void Show(std::string_view text, std::string_view title, MessageIcon icon) override;
  void ShowWithCause(std::string_view text, std::string_view cause, std::string_view title,
                     MessageIcon icon) override;
  bool Ask(std::string_view text, std::string_view title) override;

 private:
  void StepShown(JobStep step);
  void StepFinished(JobStep step);
  void Progress(const JobProgress& p);
  void DrawBar(const JobProgress& p);
  void EndBar();

  Prompter& messages_;
  std::string lastShown_;  // the text of the last message, so a reason is not said twice
  CancelToken cancel_;
  bool terminal_ = false;
  bool barOpen_ = false;
  int lastTenth_ = -1;
  JobStep barStep_ = JobStep::TestSerialPort;
  std::chrono::steady_clock::time_point barStart_;
};

}  // namespace kestravin::cli
