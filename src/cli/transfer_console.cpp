/*
 * Drives a transfer's console output and its cancellation. While a TransferConsole exists, SIGINT
 * and SIGTERM reach its CancelToken through a global pointer; the destructor puts the previous
 * handlers back. Callbacks hands the job four functions: step start, step end, progress and log
 * lines. Messages and questions from the job go through the Prompter overrides to the wrapped
 * prompter. Every output path calls EndBar first, so a bar drawn with carriage returns gets its
 * newline before anything else prints. Conclude turns the job's result into the exit status.
 */
#include "cli/transfer_console.hpp"

#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "cli/cli_context.hpp"
#include "link/transfer_pace.hpp"

namespace kestravin::cli {
namespace {

constexpr int kBarWidth = 24;

// A single pointer, so the handler reaches only the console constructed last.
CancelToken* g_cancel = nullptr;
struct sigaction g_oldInt {};
struct sigaction g_oldTerm {};

// Only sets the cancel token; stopping is left to whoever polls it.
extern "C" void OnInterrupt(int) {
  if (g_cancel != nullptr) g_cancel->Cancel();
}

}  // namespace

TransferConsole::TransferConsole(Prompter& messages)
    : messages_(messages), terminal_(::isatty(STDERR_FILENO) == 1) {
  g_cancel = &cancel_;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  // No signals are blocked while the handler runs, and sa_flags stay zero.
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &g_oldInt);
  ::sigaction(SIGTERM, &action, &g_oldTerm);
}

TransferConsole::~TransferConsole() {
  ::sigaction(SIGINT, &g_oldInt, nullptr);
  ::sigaction(SIGTERM, &g_oldTerm, nullptr);
  g_cancel = nullptr;
}

JobCallbacks TransferConsole::Callbacks() {
  return {[this](JobStep s) { StepShown(s); }, [this](JobStep s) { StepFinished(s); },
          [this](const JobProgress& p) { Progress(p); },
          [this](std::string_view line) {
            EndBar();
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
          }};
}

void TransferConsole::Show(std::string_view text, std::string_view title, MessageIcon icon) {
  EndBar();
  lastShown_ = text;
  messages_.ShowMessage(text, title, icon);
}

void TransferConsole::ShowWithCause(std::string_view text, std::string_view cause,
                                    std::string_view title, MessageIcon icon) {
  EndBar();
  lastShown_ = text;
  messages_.ShowFailure(text, cause, title, icon);
}

bool TransferConsole::Ask(std::string_view text, std::string_view title) {
  EndBar();
  return messages_.AskYesNo(text, title);
}

void TransferConsole::StepShown(JobStep step) {
  EndBar();
  std::fprintf(stderr, "%.*s\n", static_cast<int>(StepLabel(step).size()), StepLabel(step).data());
}

void TransferConsole::StepFinished(JobStep step) {
  EndBar();
  const std::string_view label = StepLabel(step);
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(label.size()), label.data(),
               static_cast<int>(kFinishedLabel.size()), kFinishedLabel.data());
}

void TransferConsole::Progress(const JobProgress& p) {
  // A new step's progress starts a fresh bar: its timer and the last printed tenth are reset.
  if (!barOpen_ || p.step != barStep_) {
    EndBar();
    barOpen_ = true;
    barStep_ = p.step;
    barStart_ = std::chrono::steady_clock::now();
    lastTenth_ = -1;
  }
  if (terminal_) return DrawBar(p);
  // Off a terminal, only a new tenth prints. Percentages 0, 5, 37, 39 print "0%" and "30%" and
  // nothing else.
  const int tenth = p.percent / 10;
  if (tenth <= lastTenth_) return;
  lastTenth_ = tenth;
  const std::string_view label = StepLabel(p.step);
  std::fprintf(stderr, "%.*s: %d%%\n", static_cast<int>(label.size()), label.data(), tenth * 10);
}

void TransferConsole::DrawBar(const JobProgress& p) {
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - barStart_).count();
  std::string bar(kBarWidth, '.');
  // The bar gets percent*24/100 hashes, so 50 % fills 12 of the 24 cells.
  bar.replace(0, static_cast<std::size_t>(p.percent * kBarWidth / 100), p.percent * kBarWidth / 100,
              '#');
  const StepPace pace = PaceOf(p.bytes, p.totalBytes, elapsed);
  const std::string left = pace.secondsLeft ? DurationText(*pace.secondsLeft) : "--:--";
  const std::string_view label = StepLabel(p.step);
  // "\r" redraws over the same line, and ESC[K clears whatever a longer earlier line left behind.
  std::fprintf(stderr, "\r%-26.*s [%s] %3d%%  %-12s %s left \x1b[K", static_cast<int>(label.size()),
               label.data(), bar.c_str(), p.percent, RateText(pace.bytesPerSecond).c_str(),
               left.c_str());
  std::fflush(stderr);
}

void TransferConsole::EndBar() {
  // Only a terminal bar leaves its line open; plain output always ends its lines.
  if (barOpen_ && terminal_) std::fputc('\n', stderr);
  barOpen_ = false;
}

int TransferConsole::Conclude(const JobResult& result, CliContext& ctx) {
  EndBar();
  // The ending line is printed unless it repeats the reason that ctx.Fail reports below.
  if (!result.ending.empty() && result.ending != result.reason) {
    std::fprintf(stderr, "%s\n", result.ending.c_str());
  }
  if (result.outcome == JobOutcome::Done) return kDone;
  if (result.outcome == JobOutcome::Cancelled) {
    ctx.Fail("cancelled");
    return kInterrupted;
  }
  // A reason the link already showed as its message is not said a second time.
  ctx.Fail(result.reason == lastShown_ ? "" : result.reason);
  return kFailed;
}

}  // namespace kestravin::cli
