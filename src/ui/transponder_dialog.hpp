// "TP Information": the transponder dialog over a TransponderForm.
#pragma once

#include <QDialog>

#include <array>

#include "editing/transponder_form.hpp"

class QComboBox;
class QLineEdit;

namespace kestravin {

class TransponderDialog : public QDialog {
  Q_OBJECT

 public:
  TransponderDialog(TransponderForm& form, QWidget* parent = nullptr);

  void accept() override;

  // Indexes boxes_ by the TransponderBox value without a bounds check, so each value passed must
  // be 0 or 1.
  QLineEdit* Box(TransponderBox box) const { return boxes_[static_cast<std::size_t>(box)]; }
  QLineEdit* NameBox() const { return name_; }
  QComboBox* Polarization() const { return polarization_; }

 private:
  void ShowValues();
  void TakeValues();

  // A reference, so the form must outlive the dialog. Reset and TakeValues change the caller's
  // object directly.
  TransponderForm& form_;
  std::array<QLineEdit*, 2> boxes_{};
  QLineEdit* name_ = nullptr;
  QComboBox* polarization_ = nullptr;
};

}  // namespace kestravin
