/*
 * Turns the core's messages and questions into modal Qt dialogs parented to the stored widget,
 * with the core's texts passed through CoreText. Chunk and file choices are handed to ChunkDialog
 * and FileDialog. Paths come back as std::string, and an empty optional means the user closed the
 * dialog without choosing.
 */
#include "ui/qt_prompter.hpp"

#include <QMessageBox>
#include <QPushButton>

#include "ui/chunk_dialog.hpp"
#include "ui/core_text.hpp"
#include "ui/file_dialog.hpp"

namespace kestravin {
namespace {

// Uses the explicit length, since a string_view need not end in a null character.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A cancelled dialog stays empty; a chosen path is converted by toStdString, which yields UTF-8.
std::optional<std::string> ToPath(const std::optional<QString>& path) {
  if (!path) return std::nullopt;
  return path->toStdString();
}

// None, and any value the switch does not list, falls through to no icon.
QMessageBox::Icon BoxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Error:
      return QMessageBox::Critical;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

void ShowMessageBox(QWidget* parent, const QString& text, const QString& title, MessageIcon icon) {
  QMessageBox box(BoxIcon(icon), title, text, QMessageBox::Ok, parent);
  box.exec();
}

void QtPrompter::Show(std::string_view text, std::string_view title, MessageIcon icon) {
  ShowMessageBox(parent_, CoreText(text), CoreText(title), icon);
}

void QtPrompter::ShowWithCause(std::string_view text, std::string_view cause,
                               std::string_view title, MessageIcon icon) {
  QMessageBox box(BoxIcon(icon), CoreText(title), CoreText(text), QMessageBox::Ok, parent_);
  // The cause goes behind the box's details button rather than into the main text.
  box.setDetailedText(CoreText(cause));
  box.exec();
}

bool QtPrompter::Ask(std::string_view text, std::string_view title) {
  QMessageBox box(QMessageBox::Question, CoreText(title), CoreText(text),
                  QMessageBox::Yes | QMessageBox::No, parent_);
  // Yes is the default, so Enter answers Yes; any result other than Yes counts as false.
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

// The buttons carry the question's own words; Yes goes first and is the default.
Answer QtPrompter::AskOrCancel(std::string_view text, std::string_view title,
                               const AnswerWords& words) {
  QMessageBox box(QMessageBox::Question, CoreText(title), CoreText(text), QMessageBox::NoButton,
                  parent_);
  QPushButton* yes = box.addButton(CoreWord(words.yes), QMessageBox::YesRole);
  QPushButton* no = box.addButton(CoreWord(words.no), QMessageBox::NoRole);
  QPushButton* cancel = box.addButton(CoreWord(words.cancel), QMessageBox::RejectRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(cancel);  // the close box too
  box.exec();
  // clickedButton is compared with the three buttons made above; any other outcome is treated as
  // Cancel.
  if (box.clickedButton() == yes) return Answer::Yes;
  if (box.clickedButton() == no) return Answer::No;
  return Answer::Cancel;
}

std::optional<ChunkChoice> QtPrompter::Chunks(std::string_view caption, ChunkChoice initial,
                                              bool exclusive) {
  return ChunkDialog::Ask(parent_, FromUtf8(caption), initial, exclusive);
}

std::optional<std::string> QtPrompter::SaveFile(std::string_view filter) {
  return ToPath(FileDialog::GetSaveFile(parent_, FromUtf8(filter)));
}

std::optional<std::string> QtPrompter::OpenFile(std::string_view filter) {
  return ToPath(FileDialog::GetOpenFile(parent_, FromUtf8(filter)));
}

std::optional<std::string> QtPrompter::OpenFileAt(std::string_view filter,
                                                  std::string_view suggested) {
  // The suggested name is handed to the open dialog along with the filter.
  return ToPath(FileDialog::GetOpenFile(parent_, FromUtf8(filter), FromUtf8(suggested)));
}

}  // namespace kestravin
