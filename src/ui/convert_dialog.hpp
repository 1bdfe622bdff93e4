// File > Convert to Another Template…: the template header of the new layout, where the lineup
// goes (a default-database file, or a flash image of the new receiver and the file to write),
// and whether names are cut to fit. A preview says what is dropped and what does not fit before
// anything is written; Convert writes only after a preview that fits.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include "document/template_conversion.hpp"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kestravin {

class ConvertDialog : public QDialog {
  Q_OBJECT

 public:
  // `source` is the lineup to convert: the open document as it is now, saved or not.
  ConvertDialog(ChannelDatabase& source, Prompter& prompter, QWidget* parent = nullptr);

  // After Convert: the template the result was laid out by, where it went and what was written.
  const RecordTemplate& NewTemplate() const { return template_; }
  const ConversionTarget& Target() const { return target_; }
  const TemplateConversion& Conversion() const { return conversion_; }

  QLineEdit* HeaderBox() const { return header_; }
  QRadioButton* IntoImage() const { return intoImage_; }
  QLineEdit* ImageBox() const { return image_; }
  QLineEdit* OutBox() const { return out_; }
  QCheckBox* CutBox() const { return cut_; }
  QPlainTextEdit* Report() const { return report_; }
  QPushButton* PreviewButton() const { return preview_; }
  QPushButton* ConvertButton() const { return convert_; }

 private:
  void BrowseHeader();
  void BrowseImage();
  void BrowseOut();
  // What the boxes say now; false after the header was said not to parse.
  bool ReadChoices();
  void Preview();
  void Convert();
  // A box changed: the preview shown no longer says what Convert would write.
  void Invalidate();
  void ShowReport();
  // Why the target was refused; empty when it was not.
  QString Refusal() const;
  // What is dropped, what does not fit or is cut, and what Convert would write.
  QStringList ResultLines() const;

  ChannelDatabase& source_;
  Prompter& prompter_;
  RecordTemplate template_;
  ConversionTarget target_;
  TemplateConversion conversion_;
  bool previewed_ = false;
  QLineEdit* header_;
  QRadioButton* intoFile_;
  QRadioButton* intoImage_;
  QLineEdit* image_;
  QPushButton* browseImage_;
  QLineEdit* out_;
  QCheckBox* cut_;
  QPlainTextEdit* report_;
  QPushButton* preview_;
  QPushButton* convert_;
};

}  // namespace kestravin
