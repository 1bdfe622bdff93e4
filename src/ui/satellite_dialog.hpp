// "Satellite Information": the satellite dialog over a SatelliteForm.
#pragma once

#include <QDialog>

#include <array>

#include "editing/satellite_form.hpp"

class QComboBox;
class QLineEdit;

namespace kestravin {

// Edits a caller-owned SatelliteForm in place, so the form must outlive the dialog.
class SatelliteDialog : public QDialog {
  Q_OBJECT

 public:
  SatelliteDialog(SatelliteForm& form, QWidget* parent = nullptr);

  // Takes the entries and closes only if the form accepts them.
  void accept() override;

  QLineEdit* Box(SatelliteBox box) const { return boxes_[static_cast<std::size_t>(box)]; }
  QComboBox* LnbType() const { return lnb_; }
  QComboBox* FirstFrequency() const { return low_; }
  QComboBox* SecondFrequency() const { return high_; }
  QComboBox* EastWest() const { return eastWest_; }
  QComboBox* Diseqc() const { return diseqc_; }

 private:
  void ShowValues();
  void TakeValues();

  SatelliteForm& form_;
  // The three text boxes, indexed by SatelliteBox value through Box.
  std::array<QLineEdit*, 3> boxes_{};
  QComboBox* lnb_ = nullptr;
  QComboBox* low_ = nullptr;
  // No entries until ShowValues fills it from the form.
  QComboBox* high_ = nullptr;
  QComboBox* eastWest_ = nullptr;
  QComboBox* diseqc_ = nullptr;
  QComboBox* k22_ = nullptr;
  QComboBox* v12_ = nullptr;
  QComboBox* toneburst_ = nullptr;
};

}  // namespace kestravin
