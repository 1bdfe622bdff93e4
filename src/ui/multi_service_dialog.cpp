/*
 * Edits several services at once. The constructor fills the boxes, lists and group boxes from the
 * form's shared values and records each field the user changes. accept copies only those fields
 * into the form's change and lets the form apply it. When the form refuses, the dialog stays open.
 */
#include "ui/multi_service_dialog.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

#include "ui/character_limit.hpp"
#include "ui/form_widgets.hpp"
#include "ui/service_dialog.hpp"

namespace kestravin {

MultiServiceDialog::MultiServiceDialog(MultiServiceForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
  setWindowTitle(tr("Program Information (%1 services)").arg(form.Count()));
  const SharedServiceValues& shared = form.Shared();
  // The order here must match boxes_, touched_ and shared.differs, because all of them are indexed
  // by k.
  const std::string* texts[] = {&shared.values.name,     &shared.values.serviceId,
                                &shared.values.videoPid, &shared.values.audio1,
                                &shared.values.audio2,   &shared.values.audio3,
                                &shared.values.pcrPid};
  for (std::size_t k = 0; k < boxes_.size(); ++k) {
    QLineEdit* box = boxes_[k] = new QLineEdit(ToQt(*texts[k]), this);
    if (shared.differs[k]) box->setPlaceholderText(tr("(mixed)"));
    // textEdited fires only on user edits, so a box the user never typed in leaves each service's
    // own value.
    connect(box, &QLineEdit::textEdited, this, [this, k] { touched_[k] = true; });
  }
  LimitCharacters(Box(kChannelNameBox), kChannelNameLimit);
  type_ = NewChoiceList(kChannelTypes, this);
  SelectChoice(type_, shared.values.typeRow);
  // activated fires only on a user pick, so the SelectChoice call above does not count as a
  // change.
  connect(type_, &QComboBox::activated, this, [this] { typeTouched_ = true; });
  scramble_ = NewChoiceList(kScrambleChoices, this);
  SelectChoice(scramble_, shared.values.scrambleRow);
  connect(scramble_, &QComboBox::activated, this, [this] { scrambleTouched_ = true; });
  auto* groups = new QHBoxLayout;
  for (int k = 0; k < 8; ++k) {
    auto* box = new QCheckBox(QString::number(k + 1), this);
    // Group k+1 is bit k: group 1 is 0x01, group 8 is 0x80.
    const auto bit = static_cast<std::uint8_t>(1u << k);
    if (shared.favouritesSome & bit) {
      box->setTristate(true);
      box->setCheckState(Qt::PartiallyChecked);
    } else {
      box->setChecked(shared.favouritesAll & bit);
    }
    groups->addWidget(box);
    favorites_[static_cast<std::size_t>(k)] = box;
  }
  groups->addStretch();

  LayOutFormDialog(this, ServiceDialog::FieldRows(boxes_, type_, groups, scramble_),
                   {"OK", "Cancel"}, {});
}

void MultiServiceDialog::TakeChange() {
  ServiceChange& c = form_.change;
  // The change starts from empty, so fields from an earlier refused OK do not carry over.
  c = {};
  for (std::size_t k = 0; k < boxes_.size(); ++k) {
    if (touched_[k]) c.boxes[k] = FromQt(boxes_[k]->text());
  }
  if (typeTouched_ && type_->currentIndex() >= 0) c.typeRow = type_->currentIndex();
  if (scrambleTouched_ && scramble_->currentIndex() >= 0) {
    c.scrambleRow = scramble_->currentIndex();
  }
  // A group box left in its first state changes nothing; a mixed one stays as each service is.
  const SharedServiceValues& shared = form_.Shared();
  for (int k = 0; k < 8; ++k) {
    const auto bit = static_cast<std::uint8_t>(1u << k);
    const Qt::CheckState was = (shared.favouritesSome & bit)  ? Qt::PartiallyChecked
                               : (shared.favouritesAll & bit) ? Qt::Checked
                                                              : Qt::Unchecked;
    const Qt::CheckState now = favorites_[static_cast<std::size_t>(k)]->checkState();
    // Example: group 3 is mixed and the user clicks it to Checked, so was is Partially and bit
    // 0x04 goes into favouritesOn. Clicking back to Partially is skipped.
    if (now == was || now == Qt::PartiallyChecked) continue;
    (now == Qt::Checked ? c.favouritesOn : c.favouritesOff) |= bit;
  }
}

void MultiServiceDialog::accept() {
  TakeChange();
  if (const auto refusal = form_.Apply()) {
    FormMessage message = refusal->message;
    ShowRefusal(this, message, {boxes_.begin(), boxes_.end()});
    return;
  }
  QDialog::accept();
}

}  // namespace kestravin
