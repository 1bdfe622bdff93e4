// Edit → "Check Database…": what the check found, one line a problem; clicking a line asks
// for what it concerns to be selected. A window of its own, left open while the user edits.
#pragma once

#include <QDialog>

#include <vector>

#include "editing/database_check.hpp"

class QListWidget;

namespace kestravin {

class CheckDialog : public QDialog {
  Q_OBJECT

 public:
  CheckDialog(const std::vector<CheckProblem>& problems, QWidget* parent = nullptr);

  QListWidget* Lines() const { return lines_; }

 signals:
  // The index of the problem the user clicked.
  void ProblemChosen(int index);

 private:
  QListWidget* lines_;
};

}  // namespace kestravin
