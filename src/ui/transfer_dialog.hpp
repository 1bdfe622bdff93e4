// What the upload and download dialogs share: the decorative bitmap, a row per step whose label
// and "Finished" appear as the job reports them, the progress bars with their percentages and
// the running step's rate and time left, and Cancel. The job runs on a worker thread started
// when the dialog is shown. When the job ends, its ending line stays in the dialog and Cancel
// becomes Close; closing gives OK when the job was done, Cancel otherwise. Before that,
// Cancel, Escape and the close box stop the job at its next wait.
#pragma once

#include <QDialog>

#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "link/cancel_token.hpp"
#include "link/transfer_job.hpp"
#include "ui/worker_prompter.hpp"

class QLabel;
class QProgressBar;
class QPushButton;

namespace kestravin {

class TransferDialog : public QDialog {
  Q_OBJECT

 public:
  ~TransferDialog() override;

  const JobResult& Result() const { return result_; }
  // The widgets of a step, for tests and screenshots.
  QLabel* StepLabel(JobStep step) const;
  QLabel* FinishedLabel(JobStep step) const;
  QProgressBar* Bar(JobStep step) const;
  QLabel* Percent(JobStep step) const;
  // "10.9 KiB/s, 1:05 left" under a step's bar.
  QLabel* Pace(JobStep step) const;
  QLabel* EstimateLine() const { return estimate_; }
  QLabel* EndingLine() const { return ending_; }
  bool JobFinished() const { return finished_; }
  QPushButton* CancelButton() const { return cancelButton_; }

  void reject() override;
  // A line above the steps, e.g. the whole operation's estimated time.
  void SetEstimate(const QString& text);

 protected:
  using Job = std::function<JobResult(Prompter&, const JobCallbacks&, const CancelToken&)>;

  // `bars` are the steps that show a progress bar under their label.
  TransferDialog(const QString& title, const std::vector<JobStep>& steps,
                 const std::vector<JobStep>& bars, Prompter& messages, QWidget* parent);
  void SetJob(Job job) { job_ = std::move(job); }
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  struct Row {
    QLabel* label = nullptr;
    QLabel* finished = nullptr;
    QProgressBar* bar = nullptr;
    QLabel* percent = nullptr;
    QLabel* pace = nullptr;
    std::chrono::steady_clock::time_point start;
  };

  void Start();
  void ShowStep(JobStep step);
  void ShowFinished(JobStep step);
  void ShowProgress(const JobProgress& progress);
  void JobEnded();
  void Close();

  std::map<JobStep, Row> rows_;
  QPushButton* cancelButton_ = nullptr;
  QLabel* estimate_ = nullptr;
  QLabel* ending_ = nullptr;
  WorkerPrompter prompter_;
  Job job_;
  CancelToken cancel_;
  std::thread worker_;
  JobResult result_;
  bool started_ = false;
  bool finished_ = false;
};

}  // namespace kestravin
