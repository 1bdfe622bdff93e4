#include "ui/c_navigator.hpp"

#include <QHeaderView>

#include "ui/view_style.hpp"

namespace kestravin {

CNavigator::CNavigator(NavigatorTree& tree, QWidget* parent)
    : QTreeView(parent), tree_(tree), model_(tree) {
  setModel(&model_);
  header()->hide();
  // Long transponder labels scroll sideways rather than lose their numbers to an ellipsis.
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  header()->setStretchLastSection(false);
  setTextElideMode(Qt::ElideNone);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setRootIsDecorated(true);
  setItemsExpandable(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragEnabled(false);
  KeepSelectionVisible(*this);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { OnCurrentChanged(current); });
  connect(&model_, &NavigatorModel::TreeSelectionChanged, this,
          [this](const QModelIndex& index) { OnTreeSelection(index); });
  // "Satellite Information" opens as soon as it has satellites.
  connect(&model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent) {
    const TreeItemData* data = tree_.Data(model_.ItemOf(parent));
    if (data != nullptr && data->kind == TreeItemKind::SatelliteRoot) expand(parent);
  });
  // An emptied or rebuilt tree has no selection: the list shows nothing until one is made.
  connect(&model_, &QAbstractItemModel::modelReset, this,
          [this] { emit NodeSelected(kNoItem, kNoItem); });
}

void CNavigator::OnCurrentChanged(const QModelIndex& current) {
  const ItemId item = model_.ItemOf(current);
  if (item == kNoItem || tree_.Selected() == item) return;
  tree_.Select(item);
}

// Every selection, the user's or the core's, hands the item and its parent to the list.
void CNavigator::OnTreeSelection(const QModelIndex& index) {
  if (currentIndex() != index) setCurrentIndex(index);
  const ItemId item = model_.ItemOf(index);
  emit NodeSelected(item, item == kNoItem ? kNoItem : tree_.Parent(item));
}

}  // namespace kestravin
