// What the upload and download dialogs share: the decorative bitmap, a row per step whose label
// and "Finished" appear as the job reports them, the progress bars with their percentages,
// and Cancel. The job runs on a worker thread started when the dialog is shown; the dialog
// ends itself when the job ends: OK when it was done, Cancel otherwise. Cancel, Escape and the
// close box stop the job at its next wait.
#pragma once

#include <QDialog>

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
  QPushButton* CancelButton() const { return cancelButton_; }

  void reject() override;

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
  };

  void Start();
  void ShowStep(JobStep step);
  void ShowFinished(JobStep step);
  void ShowProgress(JobStep step, int percent);
  void JobEnded();

  std::map<JobStep, Row> rows_;
  QPushButton* cancelButton_ = nullptr;
  WorkerPrompter prompter_;
  Job job_;
  CancelToken cancel_;
  std::thread worker_;
  JobResult result_;
  bool started_ = false;
};

}  // namespace kestravin
