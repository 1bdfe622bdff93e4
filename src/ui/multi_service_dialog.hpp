// "Program Information" over several services: the boxes they share show their value, the
// others stay empty, favourite groups only some are in show a third "mixed" state. OK writes
// the touched boxes to every service, or shows the first refusal with its row.
#pragma once

#include <QDialog>

#include <array>

#include "editing/multi_service_form.hpp"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kestravin {

class MultiServiceDialog : public QDialog {
  Q_OBJECT

 public:
  MultiServiceDialog(MultiServiceForm& form, QWidget* parent = nullptr);

  void accept() override;

  QLineEdit* Box(ServiceBox box) const { return boxes_[static_cast<std::size_t>(box)]; }
  QComboBox* TypeList() const { return type_; }
  QComboBox* ScrambleList() const { return scramble_; }
  QCheckBox* Favorite(int group) const { return favorites_[static_cast<std::size_t>(group - 1)]; }

 private:
  void TakeChange();

  MultiServiceForm& form_;
  std::array<QLineEdit*, 7> boxes_{};
  std::array<bool, 7> touched_{};
  std::array<QCheckBox*, 8> favorites_{};
  QComboBox* type_ = nullptr;
  QComboBox* scramble_ = nullptr;
  bool typeTouched_ = false;
  bool scrambleTouched_ = false;
};

}  // namespace kestravin
