// What the upload and download jobs tell their front end: the step labels as they appear and
// get their "Finished", the progress bar of a step, and how the job ended. The jobs run on a
// worker thread in the editor and on the main thread of the CLI; callbacks come from the
// thread that runs the job.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "link/line_log.hpp"
#include "link/stb_link.hpp"

namespace kestravin {

enum class JobStep {
  TestSerialPort,   // both
  StartUploading,   // upload: the dump, with a bar
  ParsingUserDb,    // upload
  CollectStbInfo,   // download
  DownloadToSdram,  // download: moves and transfers, with a bar
  BurnToFlash,      // download: the burn, with a bar
  BackUpFlash,      // download with a backup: the whole flash dumped first, with a bar
  AwaitReboot,      // download with verification: until the receiver answers again
  VerifyFlash,      // download with verification: the flash dumped and compared, with a bar
};

// The label the dialog shows for a step, e.g. "Test serial port status".
std::string_view StepLabel(JobStep step);
inline constexpr std::string_view kFinishedLabel = "Finished";

struct JobProgress {
  JobStep step = JobStep::TestSerialPort;
  int percent = 0;  // what the bar and its "N%" label show
  std::uint64_t bytes = 0;
  std::uint64_t totalBytes = 0;
};

struct JobCallbacks {
  std::function<void(JobStep)> stepShown;     // the step's label appears
  std::function<void(JobStep)> stepFinished;  // its "Finished" appears
  std::function<void(const JobProgress&)> progress;
  std::function<void(std::string_view)> note;  // a line worth telling: a backup written, ...

  // What the jobs call: each report goes to its callback when one is set.
  void Shown(JobStep step) const {
    if (stepShown) stepShown(step);
  }
  void Finished(JobStep step) const {
    if (stepFinished) stepFinished(step);
  }
  void Report(const JobProgress& now) const {
    if (progress) progress(now);
  }
  void Note(std::string_view line) const {
    if (note) note(line);
  }
};

enum class JobOutcome { Done, Failed, Cancelled };

struct JobResult {
  JobOutcome outcome = JobOutcome::Failed;
  // Why it failed, also when the user saw no message of its own (a refused move, a silent
  // receiver): for the CLI and the tests.
  std::string reason;
  LinkStats stats;
  // How it ended, in one line for the dialog's end and the CLI, e.g. "Cancelled: the
  // receiver's flash is unchanged".
  std::string ending;
};

// Where and how fast the receiver is reached.
struct LinkSettings {
  std::string device;  // the port's device path
  int baud = 115200;
  LinkTimings timings;
  LineLog* log = nullptr;  // every byte of the line is recorded here when given
};

}  // namespace kestravin
