/*
 * Lets the user pick one transponder from a two-level tree of satellites and their transponders,
 * built from the NavigatorTree under its satellite root. Each item stores an ItemId under a user
 * data role. Satellite rows store kNoItem, so Chosen() reports them as no choice. OK stays
 * disabled until the current item is a transponder. Ask() runs the dialog modally and returns the
 * chosen id only on acceptance.
 */
#include "ui/transponder_choice_dialog.hpp"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kestravin {
namespace {

constexpr int kItemRole = Qt::UserRole;

}  // namespace

TransponderChoiceDialog::TransponderChoiceDialog(const NavigatorTree& tree, QWidget* parent)
    : QDialog(parent), list_(new QTreeWidget(this)) {
  setWindowTitle(tr("Move to Transponder"));
  list_->setHeaderHidden(true);
  const ItemId root = tree.FindRoot(TreeItemKind::SatelliteRoot);
  // Without a satellite root the loop runs over an empty vector, so the list stays empty and OK is
  // never enabled.
  for (ItemId satellite : root == kNoItem ? std::vector<ItemId>{} : tree.Children(root)) {
    auto* sat = new QTreeWidgetItem(list_, {QString::fromStdString(tree.Data(satellite)->label)});
    sat->setData(0, kItemRole, kNoItem);
    for (ItemId tp : tree.Children(satellite)) {
      auto* item = new QTreeWidgetItem(sat, {QString::fromStdString(tree.Data(tp)->label)});
      item->setData(0, kItemRole, tp);
    }
  }
  list_->expandAll();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setEnabled(false);
  connect(list_, &QTreeWidget::currentItemChanged, this,
          [this, ok] { ok->setEnabled(Chosen() != kNoItem); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  resize(360, 420);
}

ItemId TransponderChoiceDialog::Chosen() const {
  const QTreeWidgetItem* item = list_->currentItem();
  return item == nullptr ? kNoItem : item->data(0, kItemRole).toInt();
}

std::optional<ItemId> TransponderChoiceDialog::Ask(QWidget* parent, const NavigatorTree& tree) {
  TransponderChoiceDialog dialog(tree, parent);
  // Chosen is checked again here, so a dialog accepted without a transponder current still yields
  // nullopt.
  if (dialog.exec() != QDialog::Accepted || dialog.Chosen() == kNoItem) return std::nullopt;
  return dialog.Chosen();
}

}  // namespace kestravin
