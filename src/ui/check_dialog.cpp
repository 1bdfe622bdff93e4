/*
 * Lists the database check's problems, one wrapped line each, under a label that counts them. A
 * click on a line becomes ProblemChosen with that line's row.
 */
#include "ui/check_dialog.hpp"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "ui/core_text.hpp"

namespace kestravin {

CheckDialog::CheckDialog(const std::vector<CheckProblem>& problems, QWidget* parent)
    : QDialog(parent), lines_(new QListWidget(this)) {
  setWindowTitle(tr("Check Database"));
  resize(640, 360);
  lines_->setWordWrap(true);  // beside a wide main window the window may be narrow
  for (const CheckProblem& problem : problems)
    lines_->addItem(CoreText(problem.text));
  // With no problems the list stays empty and the label says so.
  auto* summary = new QLabel(problems.empty() ? tr("No problems found.")
                                              : tr("%1 problem(s) found; click one to "
                                                   "select what it concerns.")
                                                    .arg(problems.size()),
                             this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // Close (and Escape) closes the window, which is deleted with it.
  connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
  // The row equals the problem's index because items are added in the problems' order and the list
  // is never sorted here.
  connect(lines_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { emit ProblemChosen(lines_->row(item)); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(summary);
  layout->addWidget(lines_);
  layout->addWidget(buttons);
}

}  // namespace kestravin
