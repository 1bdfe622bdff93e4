/*
 * Runs a transfer job on a worker thread and shows its steps in a grid: each step has a label and
 * a finished mark, and the steps listed in `bars` also have a progress bar, a percent and a pace
 * line. The job starts on the first show, and the worker's callbacks queue every widget change
 * onto the GUI thread. Cancel trips the job's cancel token and waits for it to stop; when the job
 * ends, JobEnded joins the worker, shows the ending and turns Cancel into Close, which accepts
 * only a Done outcome. The destructor cancels and joins, so the thread does not run on past the
 * dialog.
 */
#include "ui/transfer_dialog.hpp"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QSizePolicy>
#include <QVBoxLayout>

#include "link/transfer_pace.hpp"
#include "ui/core_text.hpp"
#include "ui/dish_bitmap.hpp"

namespace kestravin {
namespace {

// Hidden until their step comes, but their room is kept, so the dialog never jumps.
void HideKeepingRoom(QWidget* widget) {
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
  widget->hide();
}

}  // namespace

TransferDialog::TransferDialog(const QString& title, const std::vector<JobStep>& steps,
                               const std::vector<JobStep>& bars, Prompter& messages,
                               QWidget* parent)
    : QDialog(parent), prompter_(messages, this) {
  setWindowTitle(title);
  auto* grid = new QGridLayout;
  // Column 0 holds the labels and bars and takes the spare width; column 1 holds the finished
  // marks and percents.
  grid->setColumnMinimumWidth(0, 220);
  grid->setColumnStretch(0, 1);
  int line = 0;
  for (JobStep step : steps) {
    Row row;
    row.label = new QLabel(CoreWord(kestravin::StepLabel(step)), this);
    row.finished = new QLabel(CoreWord(kFinishedLabel), this);
    grid->addWidget(row.label, line, 0);
    grid->addWidget(row.finished, line++, 1);
    HideKeepingRoom(row.label);
    HideKeepingRoom(row.finished);
    if (std::find(bars.begin(), bars.end(), step) != bars.end()) {
      row.bar = new QProgressBar(this);
      row.bar->setRange(0, 100);
      row.bar->setTextVisible(false);
      row.percent = new QLabel("0%", this);
      grid->addWidget(row.bar, line, 0);
      grid->addWidget(row.percent, line++, 1);
      HideKeepingRoom(row.bar);
      HideKeepingRoom(row.percent);
      row.pace = new QLabel(this);
      grid->addWidget(row.pace, line++, 0, 1, 2);
      HideKeepingRoom(row.pace);
    }
    rows_[step] = row;
  }
  estimate_ = new QLabel(this);
  estimate_->setWordWrap(true);
  // The estimate is hidden without keeping its room, so the dialog grows when SetEstimate gives it
  // text.
  estimate_->hide();
  ending_ = new QLabel(this);
  ending_->setWordWrap(true);
  HideKeepingRoom(ending_);
  cancelButton_ = new QPushButton(tr("Cancel"), this);
  // Cancel goes through reject, the same path as Escape and the window's close button.
  connect(cancelButton_, &QPushButton::clicked, this, &TransferDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancelButton_);

  auto* right = new QVBoxLayout;
  right->addWidget(estimate_);
  right->addLayout(grid);
  right->addStretch();
  right->addWidget(ending_);
  right->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  auto* bitmap = new QLabel(this);
  bitmap->setPixmap(DishBitmap(150));
  bitmap->setAlignment(Qt::AlignTop);
  layout->addWidget(bitmap);
  layout->addLayout(right, 1);
  setMinimumWidth(480);
}

TransferDialog::~TransferDialog() {
  // Cancel first, so the job stops at its next wait; the join then waits for the worker, which
  // still uses `this`.
  cancel_.Cancel();
  if (worker_.joinable()) worker_.join();
}

QLabel* TransferDialog::StepLabel(JobStep step) const {
  const auto it = rows_.find(step);
  // Each lookup gives null for a step the dialog was not built with; Bar, Percent and Pace also
  // give null for a step without a bar.
  return it == rows_.end() ? nullptr : it->second.label;
}

QLabel* TransferDialog::FinishedLabel(JobStep step) const {
  const auto it = rows_.find(step);
  return it == rows_.end() ? nullptr : it->second.finished;
}

QProgressBar* TransferDialog::Bar(JobStep step) const {
  const auto it = rows_.find(step);
  return it == rows_.end() ? nullptr : it->second.bar;
}

QLabel* TransferDialog::Percent(JobStep step) const {
  const auto it = rows_.find(step);
  return it == rows_.end() ? nullptr : it->second.percent;
}

QLabel* TransferDialog::Pace(JobStep step) const {
  const auto it = rows_.find(step);
  return it == rows_.end() ? nullptr : it->second.pace;
}

void TransferDialog::SetEstimate(const QString& text) {
  estimate_->setText(text);
  // Empty text hides the estimate again.
  estimate_->setVisible(!text.isEmpty());
}

void TransferDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // started_ keeps a later show, after a hide, from starting a second worker.
  if (!started_) Start();
}

void TransferDialog::Start() {
  started_ = true;
  // The worker only reports; every widget is touched on the GUI thread.
  JobCallbacks callbacks;
  // Each callback posts a lambda with Qt::QueuedConnection, so it runs later in the dialog's event
  // loop and not in the worker.
  callbacks.stepShown = [this](JobStep step) {
    QMetaObject::invokeMethod(
        this, [this, step] { ShowStep(step); }, Qt::QueuedConnection);
  };
  callbacks.stepFinished = [this](JobStep step) {
    QMetaObject::invokeMethod(
        this, [this, step] { ShowFinished(step); }, Qt::QueuedConnection);
  };
  callbacks.progress = [this](const JobProgress& progress) {
    QMetaObject::invokeMethod(
        this, [this, progress] { ShowProgress(progress); }, Qt::QueuedConnection);
  };
  // A line worth telling (a backup written, a Cancel held until the burn ended) stands where
  // the ending will.
  callbacks.note = [this](std::string_view line) {
    QMetaObject::invokeMethod(
        this,
        [this, text = CoreText(line)] {
          // Once the ending is shown, a late note is dropped so it cannot overwrite it.
          if (finished_) return;
          ending_->setText(text);
          ending_->show();
        },
        Qt::QueuedConnection);
  };
  // `callbacks` is copied into the thread; result_ is written only by the worker and read only
  // after JobEnded has joined it.
  worker_ = std::thread([this, callbacks] {
    // With no job set, the result is a default JobResult.
    result_ = job_ ? job_(prompter_, callbacks, cancel_) : JobResult{};
    // JobEnded is posted as the worker's last act, after result_ is set.
    QMetaObject::invokeMethod(
        this, [this] { JobEnded(); }, Qt::QueuedConnection);
  });
}

void TransferDialog::ShowStep(JobStep step) {
  const auto it = rows_.find(step);
  if (it == rows_.end()) return;
  it->second.label->show();
  // A step with a bar starts again at 0%, hides its finished mark and shows "--:-- left" until
  // progress arrives; `start` is the time its pace is measured from.
  if (it->second.bar != nullptr) {
    it->second.bar->setValue(0);
    it->second.percent->setText("0%");
    it->second.bar->show();
    it->second.percent->show();
    it->second.finished->hide();
    it->second.pace->setText(tr("--:-- left"));
    it->second.pace->show();
    it->second.start = std::chrono::steady_clock::now();
  }
}

void TransferDialog::ShowFinished(JobStep step) {
  if (const auto it = rows_.find(step); it != rows_.end()) it->second.finished->show();
}

void TransferDialog::ShowProgress(const JobProgress& progress) {
  const auto it = rows_.find(progress.step);
  // Progress for an unknown step, or for a step without a bar, is ignored.
  if (it == rows_.end() || it->second.bar == nullptr) return;
  Row& row = it->second;
  row.bar->setValue(progress.percent);
  row.percent->setText(QString::number(progress.percent) + "%");
  // A step's pace counts from when its label appeared, as the bytes are counted from there.
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - row.start).count();
  row.pace->setText(CoreText(PaceText(PaceOf(progress.bytes, progress.totalBytes, elapsed))));
}

// Cancel, Escape: the job stops at its next wait and the dialog ends when it has.
void TransferDialog::reject() {
  // Once the job has ended, Cancel acts as Close.
  if (finished_) return Close();
  // Before the worker starts there is nothing to stop, so the dialog closes at once.
  if (!started_ || !worker_.joinable()) {
    QDialog::reject();
    return;
  }
  // Otherwise the dialog stays open; the disabled button shows the cancel is pending until
  // JobEnded enables it again as Close.
  cancel_.Cancel();
  cancelButton_->setEnabled(false);
}

void TransferDialog::closeEvent(QCloseEvent* event) {
  // The window's close button goes through reject, so it cannot close the dialog while the job
  // runs.
  event->ignore();
  reject();
}

// The ending stays until the user has read it.
void TransferDialog::JobEnded() {
  // The worker posts this as its last act, so the join waits at most for the thread to return.
  if (worker_.joinable()) worker_.join();
  finished_ = true;
  ending_->setText(CoreText(result_.ending));
  ending_->show();
  cancelButton_->setText(tr("Close"));
  cancelButton_->setEnabled(true);
  // Close becomes the default button, so Enter dismisses the dialog.
  cancelButton_->setDefault(true);
}

void TransferDialog::Close() {
  // Accepted only for a Done outcome; any other outcome ends the dialog as rejected, so the caller
  // can tell them apart.
  if (result_.outcome == JobOutcome::Done) {
    accept();
  } else {
    QDialog::reject();
  }
}

}  // namespace kestravin
