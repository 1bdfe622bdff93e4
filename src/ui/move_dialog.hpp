// The 1-based row a service moves to or changes place with; the caller names the action in
// the caption ("Move Service Information", "Switch Service Information").
#pragma once

#include <QString>

#include <optional>

#include "ui/number_entry_dialog.hpp"

namespace kestravin {

class MoveDialog : public NumberEntryDialog {
  Q_OBJECT

 public:
  // With `rows` above 0, the label shows the rows 1 to `rows` and OK takes no other
  // ("Invalid index"); the box starts on `current`.
  explicit MoveDialog(const QString& caption, int rows = 0, int current = 1,
                      QWidget* parent = nullptr);

  // The number entered; nothing while the text is not an integer.
  std::optional<int> Value() const;

  // After showing, where the dialog has selected the whole text, the caret goes to the start.
  void setVisible(bool visible) override;

  // Runs the dialog; the number on OK, nothing on Cancel.
  static std::optional<int> Ask(QWidget* parent, const QString& caption, int rows = 0,
                                int current = 1);

 protected:
  bool TextIsValid() const override { return Value().has_value(); }
};

}  // namespace kestravin
