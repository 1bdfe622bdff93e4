// "Move Information": the 1-based position among its siblings that a navigator item moves to.
#pragma once

#include <optional>

#include "ui/number_entry_dialog.hpp"

namespace kestravin {

class PositionDialog : public NumberEntryDialog {
  Q_OBJECT

 public:
  explicit PositionDialog(QWidget* parent = nullptr);

  // The number entered; nothing while the text is not a non-negative integer.
  std::optional<unsigned> Value() const;

  // Runs the dialog; the number on OK, nothing on Cancel.
  static std::optional<unsigned> Ask(QWidget* parent);

 protected:
  bool TextIsValid() const override { return Value().has_value(); }
};

}  // namespace kestravin
