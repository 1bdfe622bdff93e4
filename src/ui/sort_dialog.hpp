// Edit → "Sort Channels…": the column to sort the shown rows by and the direction.
#pragma once

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

#include "editing/multi_row_commands.hpp"

class QComboBox;

namespace kestravin {

struct SortChoice {
  std::string column;
  SortDirection direction = SortDirection::Ascending;
};

class SortDialog : public QDialog {
  Q_OBJECT

 public:
  SortDialog(const std::vector<std::string>& columns, QWidget* parent = nullptr);

  SortChoice Choice() const;

  // Runs the dialog; the choice on OK, nothing on Cancel.
  static std::optional<SortChoice> Ask(QWidget* parent, const std::vector<std::string>& columns);

 private:
  QComboBox* column_;
  QComboBox* direction_;
};

}  // namespace kestravin
