// "Program Information": the service dialog. It shows a ServiceForm's values, hands back what
// the user typed and shows the form's refusals; the caller writes through the form after OK.
#pragma once

#include <QDialog>

#include <array>

#include "editing/service_form.hpp"

class QComboBox;
class QFormLayout;
class QLayout;
class QLineEdit;
class QPushButton;

namespace kestravin {

class ServiceDialog : public QDialog {
  Q_OBJECT

 public:
  ServiceDialog(ServiceForm& form, QWidget* parent = nullptr);

  void accept() override;

  QLineEdit* Box(ServiceBox box) const { return boxes_[static_cast<std::size_t>(box)]; }
  QComboBox* TypeList() const { return type_; }
  QComboBox* ScrambleList() const { return scramble_; }
  QPushButton* Favorite(int group) const { return favorites_[static_cast<std::size_t>(group - 1)]; }

  // The labelled rows of "Program Information", as this dialog and the one for several
  // services both show them.
  static QFormLayout* FieldRows(const std::array<QLineEdit*, 7>& boxes, QWidget* type,
                                QLayout* groups, QWidget* scramble);

 private:
  void ShowValues();
  void TakeValues();

  ServiceForm& form_;
  std::array<QLineEdit*, 7> boxes_{};
  std::array<QPushButton*, 8> favorites_{};
  QComboBox* type_ = nullptr;
  QComboBox* scramble_ = nullptr;
};

}  // namespace kestravin
