/*
 * The translated chunk dialog: two check boxes that choose a database chunk, plus an optional hint
 * under them. The boxes' shown state is always redrawn from choice_ after ClickChunkBox has turned
 * a click into the new choice. Ask runs the dialog modally and gives the choice on OK, nothing on
 * Cancel or close.
 */
#include "ui/chunk_dialog.hpp"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/core_text.hpp"
#include "ui/tab_order.hpp"

namespace kestravin {

ChunkDialog::ChunkDialog(const QString& caption, ChunkChoice initial, bool exclusive,
                         QWidget* parent)
    : QDialog(parent),
      defaultBox_(new QCheckBox(tr("Default Chunk"), this)),
      userBox_(new QCheckBox(tr("User Chunk"), this)),
      choice_(initial),
      exclusive_(exclusive) {
  // The caption arrives as English core text and is translated here; the untranslated caption is
  // also the key for the hint.
  setWindowTitle(CoreText(caption.toStdString()));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(defaultBox_);
  layout->addWidget(userBox_);
  // ChunkQuestionHint is keyed by the English caption; an empty result means no hint label is
  // added.
  const std::string_view hint = ChunkQuestionHint(caption.toStdString());
  if (!hint.empty()) {
    // The label has no parent yet; adding it to the layout makes it a child of the dialog.
    auto* words = new QLabel(CoreText(hint));
    words->setObjectName("hint");
    words->setWordWrap(true);
    layout->addWidget(words);
  }
  layout->addWidget(buttons);
  connect(defaultBox_, &QCheckBox::clicked, this, [this] { OnClicked(ChunkBox::Default); });
  connect(userBox_, &QCheckBox::clicked, this, [this] { OnClicked(ChunkBox::User); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  ShowChoice();
  // Called last, once every widget including the hint is in the layout.
  TabInLayoutOrder(this);
}

std::optional<ChunkChoice> ChunkDialog::Ask(QWidget* parent, const QString& caption,
                                            ChunkChoice initial, bool exclusive) {
  ChunkDialog dialog(caption, initial, exclusive, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Choice();
}

void ChunkDialog::OnClicked(ChunkBox box) {
  // ClickChunkBox decides the new choice, including what exclusive does to the other box; the
  // boxes are then redrawn from it.
  choice_ = ClickChunkBox(choice_, box, exclusive_);
  ShowChoice();
}

void ChunkDialog::ShowChoice() {
  defaultBox_->setChecked(choice_.defaultChunk);
  userBox_->setChecked(choice_.userChunk);
}

}  // namespace kestravin
