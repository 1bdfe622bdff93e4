/*
 * A modal dialog with two check boxes that choose the default chunk, the user chunk or both. Each
 * click passes the current choice, the box clicked and the exclusive flag to ClickChunkBox and
 * stores the result. ShowChoice then redraws both boxes from choice_, so the boxes show choice_
 * rather than their own toggled state. Ask runs the dialog and returns the choice on OK, nothing
 * otherwise.
 */
#include "ui/c_chunk_dlg.hpp"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace kestravin {

CChunkDlg::CChunkDlg(const QString& caption, ChunkChoice initial, bool exclusive, QWidget* parent)
    : QDialog(parent),
      defaultBox_(new QCheckBox("Default Chunk", this)),
      userBox_(new QCheckBox("User  Chunk", this)),
      choice_(initial),
      exclusive_(exclusive) {
  setWindowTitle(caption);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(defaultBox_);
  layout->addWidget(userBox_);
  layout->addWidget(buttons);
  connect(defaultBox_, &QCheckBox::clicked, this, [this] { OnClicked(ChunkBox::Default); });
  connect(userBox_, &QCheckBox::clicked, this, [this] { OnClicked(ChunkBox::User); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The boxes start unchecked; this shows the initial choice.
  ShowChoice();
}

std::optional<ChunkChoice> CChunkDlg::Ask(QWidget* parent, const QString& caption,
                                          ChunkChoice initial, bool exclusive) {
  CChunkDlg dialog(caption, initial, exclusive, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Choice();
}

void CChunkDlg::OnClicked(ChunkBox box) {
  // Under an exclusive choice, ClickChunkBox may also change the other box, which ShowChoice then
  // redraws.
  choice_ = ClickChunkBox(choice_, box, exclusive_);
  ShowChoice();
}

void CChunkDlg::ShowChoice() {
  defaultBox_->setChecked(choice_.defaultChunk);
  userBox_->setChecked(choice_.userChunk);
}

}  // namespace kestravin
