/*
 * Gathers a conversion of the open lineup to a new template: the header file, the target kind, an
 * image path, an output path and whether names are cut. Any edit to these calls Invalidate, which
 * drops the preview and disables Convert. Preview reads the boxes, parses the header through the
 * prompter and runs PreviewConversion, enabling Convert only when the result is ready. Convert
 * runs only after such a preview and accepts the dialog only once something was written, leaving
 * template_, target_ and conversion_ for the caller.
 */
#include "ui/convert_dialog.hpp"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>
#include <utility>
#include <vector>

#include "document/channel_document.hpp"
#include "document/template_setup.hpp"
#include "ui/file_dialog.hpp"
#include "ui/tab_order.hpp"
#include "ui/template_refusal.hpp"

namespace kestravin {
namespace {

// Marked for translation but kept in English here, so each use translates it through tr in this
// class's context.
constexpr const char* kImageFilter =
    QT_TRANSLATE_NOOP("kestravin::ConvertDialog", "Bin File(*.bin)");

// A line edit with a Browse button after it.
QHBoxLayout* WithBrowse(QLineEdit* box, QPushButton* browse) {
  auto* row = new QHBoxLayout;
  row->addWidget(box, 1);
  row->addWidget(browse);
  return row;
}

// Indents each text by two spaces under its heading; for example, dropped names a and b become the
// lines "  a" and "  b".
QStringList Lines(const std::vector<std::string>& texts) {
  QStringList lines;
  for (const std::string& text : texts)
    lines << "  " + QString::fromStdString(text);
  return lines;
}

}  // namespace

ConvertDialog::ConvertDialog(ChannelDatabase& source, Prompter& prompter, QWidget* parent)
    : QDialog(parent),
      source_(source),
      prompter_(prompter),
      header_(new QLineEdit(this)),
      intoFile_(new QRadioButton(tr("A default database file (*.df2, *.ddf)"), this)),
      intoImage_(
          new QRadioButton(tr("A flash image of the new receiver, both databases replaced"), this)),
      image_(new QLineEdit(this)),
      browseImage_(new QPushButton(tr("Browse..."), this)),
      out_(new QLineEdit(this)),
      cut_(new QCheckBox(tr("Cut names to fit"), this)),
      report_(new QPlainTextEdit(this)),
      preview_(new QPushButton(tr("&Preview"), this)),
      convert_(new QPushButton(tr("&Convert"), this)) {
  setWindowTitle(tr("Convert to Another Template"));
  header_->setObjectName("templateHeader");
  image_->setObjectName("targetImage");
  out_->setObjectName("convertedFile");
  report_->setObjectName("conversionReport");
  report_->setReadOnly(true);
  report_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  auto* browseHeader = new QPushButton(tr("Browse..."), this);
  auto* browseOut = new QPushButton(tr("Browse..."), this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  buttons->addButton(preview_, QDialogButtonBox::ActionRole);
  buttons->addButton(convert_, QDialogButtonBox::AcceptRole);

  auto* form = new QFormLayout;
  form->addRow(tr("Template header of the new layout:"), WithBrowse(header_, browseHeader));
  form->addRow(tr("Convert into:"), intoFile_);
  form->addRow(QString(), intoImage_);
  form->addRow(tr("Flash image:"), WithBrowse(image_, browseImage_));
  form->addRow(tr("Write to:"), WithBrowse(out_, browseOut));
  form->addRow(QString(), cut_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(new QLabel(tr("What the conversion does:"), this));
  layout->addWidget(report_, 1);
  layout->addWidget(buttons);
  resize(620, 420);

  intoFile_->setChecked(true);
  convert_->setDefault(true);
  // textEdited fires only when the user types, not on setText, so the Browse handlers call
  // Invalidate themselves.
  for (QLineEdit* box : {header_, image_, out_})
    connect(box, &QLineEdit::textEdited, this, &ConvertDialog::Invalidate);
  // toggled fires both on and off, so a switch either way invalidates and also enables or disables
  // the image row; intoFile_ needs no connection of its own.
  connect(intoImage_, &QRadioButton::toggled, this, &ConvertDialog::Invalidate);
  // After a preview, ticking Cut runs the preview again at once so the report shows the cut names;
  // before one, it only invalidates.
  connect(cut_, &QCheckBox::toggled, this, [this] { previewed_ ? Preview() : Invalidate(); });
  connect(browseHeader, &QPushButton::clicked, this, &ConvertDialog::BrowseHeader);
  connect(browseImage_, &QPushButton::clicked, this, &ConvertDialog::BrowseImage);
  connect(browseOut, &QPushButton::clicked, this, &ConvertDialog::BrowseOut);
  connect(preview_, &QPushButton::clicked, this, &ConvertDialog::Preview);
  connect(convert_, &QPushButton::clicked, this, &ConvertDialog::Convert);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Sets the opening report text and disables Convert and the image row, since the file target
  // starts checked.
  Invalidate();
  TabInLayoutOrder(this);
}

void ConvertDialog::BrowseHeader() {
  const auto path = FileDialog::GetOpenFile(this, kTemplateFilter);
  if (!path) return;
  header_->setText(*path);
  Invalidate();
}

void ConvertDialog::BrowseImage() {
  const auto path = FileDialog::GetOpenFile(this, tr(kImageFilter));
  if (!path) return;
  image_->setText(*path);
  Invalidate();
}

void ConvertDialog::BrowseOut() {
  const auto path = FileDialog::GetSaveFile(
      this, intoImage_->isChecked() ? tr(kImageFilter) : QString(kSaveDefaultDbFilter));
  if (!path) return;
  out_->setText(*path);
  Invalidate();
}

bool ConvertDialog::ReadChoices() {
  RecordTemplate fresh;
  std::string reason;
  // The header is parsed into a fresh template, so a failed parse leaves template_ as it was; the
  // refusal is shown and nothing is previewed.
  if (!ReadTemplateHeader(header_->text().trimmed().toStdString(), fresh, prompter_, reason)) {
    ShowTemplateRefusal(this, reason);
    return false;
  }
  template_ = std::move(fresh);
  // With the file target chosen, the image path is empty whatever the image box holds.
  target_ = {out_->text().trimmed().toStdString(),
             intoImage_->isChecked() ? image_->text().trimmed().toStdString() : std::string(),
             cut_->isChecked()};
  return true;
}

void ConvertDialog::Preview() {
  // Invalidate runs first, so a failed read leaves Convert disabled and the opening text shown.
  Invalidate();
  if (!ReadChoices()) return;
  conversion_ = PreviewConversion(source_, template_, target_, prompter_);
  previewed_ = true;
  ShowReport();
  convert_->setEnabled(conversion_.Ready());
}

void ConvertDialog::Convert() {
  // Any edit since the last preview has cleared previewed_, so Convert needs a preview that still
  // stands and fits.
  if (!previewed_ || !conversion_.Ready()) return;
  // The conversion runs afresh from the same choices; if nothing was written, the dialog stays
  // open.
  conversion_ = ConvertToTemplate(source_, template_, target_, prompter_);
  if (conversion_.written) accept();
}

void ConvertDialog::Invalidate() {
  previewed_ = false;
  const bool image = intoImage_->isChecked();
  image_->setEnabled(image);
  browseImage_->setEnabled(image);
  convert_->setEnabled(false);
  report_->setPlainText(
      tr("Preview shows what is dropped and what does not fit. Nothing is "
         "written before Convert."));
}

void ConvertDialog::ShowReport() {
  const QString refusal = Refusal();
  // A refused target replaces the whole result list.
  report_->setPlainText(refusal.isEmpty() ? ResultLines().join('\n') : refusal);
}

QString ConvertDialog::Refusal() const {
  // TargetProblem::None breaks out to the empty return, which ShowReport reads as no refusal.
  switch (conversion_.problem) {
    case TargetProblem::NotAnImage:
      return tr("The result of a conversion into a flash image is a flash image (*.bin).");
    case TargetProblem::OutIsImage:
      return tr("The flash image stays as it is: write the result to another file.");
    case TargetProblem::NotADefaultDb:
      return tr(
          "Write to a default database file (*.df2, *.ddf), or put the lineup into a "
          "flash image of the new receiver.");
    case TargetProblem::NoRoom:
      return tr("There is no room for a default database.");
    case TargetProblem::ImageNotOpened:
      return tr("The flash image does not open with the new template.");
    case TargetProblem::None:
      break;
  }
  return {};
}

QStringList ConvertDialog::ResultLines() const {
  const ConversionResult& result = conversion_.result;
  QStringList lines;
  if (result.dropped.empty()) {
    lines << tr("Every field has its place in the new template.");
  } else {
    // The count in brackets is the number of dropped fields, each then listed on its own indented
    // line.
    lines << tr("Dropped, the new template has no such field (%1):").arg(result.dropped.size())
          << Lines(result.dropped);
  }
  if (!result.misfits.empty()) {
    lines << tr("Does not fit (%1):").arg(result.misfits.size()) << Lines(result.misfits);
  }
  if (!result.cuts.empty()) {
    lines << tr("Cut to fit (%1):").arg(result.cuts.size()) << Lines(result.cuts);
  }
  // Ready picks the closing line. Otherwise misfits are named as the cause when there are any, and
  // else the lineup is said not to fit.
  if (conversion_.Ready()) {
    lines << tr("Convert writes %1 satellites, %2 transponders, %3 services.")
                 .arg(result.satellites)
                 .arg(result.transponders)
                 .arg(result.services);
  } else if (!result.misfits.empty()) {
    lines << tr(
        "Nothing is written while a value does not fit. \"Cut names to fit\" cuts the "
        "names that are too long.");
  } else {
    lines << tr("The lineup does not fit into the new database.");
  }
  return lines;
}

}  // namespace kestravin
