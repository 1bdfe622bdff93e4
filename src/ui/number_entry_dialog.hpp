// A modal box for one number: a label, a text box and OK / Cancel. OK is refused with a
// message while the text is not a number of the wanted kind, and the dialog stays open.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

namespace kestravin {

class NumberEntryDialog : public QDialog {
  Q_OBJECT

 public:
  void accept() override;

 protected:
  // `refusal` is the message shown when OK meets text that TextIsValid rejects.
  NumberEntryDialog(const QString& label, const QString& initial, const QString& refusal,
                    QWidget* parent);

  QLineEdit* TextBox() const { return textBox_; }
  virtual bool TextIsValid() const = 0;

 private:
  QLineEdit* textBox_;
  QString refusal_;
};

}  // namespace kestravin
