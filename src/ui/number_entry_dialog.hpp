// A modal box for one number: a label, a text box and OK / Cancel. OK is refused with a
// message that names the box while the text is not a number of the wanted kind, or while it
// lies outside the range the caller set, and the dialog stays open. Letters are refused as
// they are typed.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

namespace kestravin {

class NumberEntryDialog : public QDialog {
  Q_OBJECT

 public:
  void accept() override;

 protected:
  // `refusal` is the message shown when OK meets text that TextIsValid rejects; `label` names
  // the box in it.
  NumberEntryDialog(const QString& label, const QString& initial, const QString& refusal,
                    QWidget* parent);

  QLineEdit* TextBox() const { return textBox_; }
  virtual bool TextIsValid() const = 0;
  // OK takes only a number from `low` to `high`; another is refused with `out_of_range`, and
  // `hint` under it says what to enter instead.
  void SetRange(int low, int high, const QString& out_of_range, const QString& hint);
  // Adds the range to the label: "Enter another index (1 to 27)".
  void ShowRangeInLabel();

 private:
  QString label_;
  QLabel* labelWidget_;
  QLineEdit* textBox_;
  QString refusal_;
  int low_ = 0;
  int high_ = -1;  // below low_: no range
  QString outOfRange_;
  QString hint_;
};

}  // namespace kestravin
