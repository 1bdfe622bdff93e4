/*
 * Shows the navigator tree through Qt's model interface. Each index stores the tree's item id as
 * its internal id, so index, parent and data look items up in the tree and hold no copies. The
 * tree's listener calls OnChange, which turns each pair of tree events into Qt's matching begin
 * and end calls. The tree must send these events in pairs and make its change between the two. A
 * drag carries the item id together with the process id.
 */
#include "ui/navigator_model.hpp"

#include <QCoreApplication>
#include <QFont>
#include <QMimeData>

#include <algorithm>

#include "editing/navigator_commands.hpp"
#include "ui/core_text.hpp"
#include "ui/service_list_model.hpp"

namespace kestravin {

NavigatorModel::NavigatorModel(NavigatorTree& tree, QObject* parent)
    : QAbstractItemModel(parent), tree_(tree) {
  // The destructor clears this listener so that the tree stops calling a model that no longer
  // exists.
  tree_.SetListener([this](const NavigatorChange& change) { OnChange(change); });
}

NavigatorModel::~NavigatorModel() {
  tree_.SetListener({});
}

QModelIndex NavigatorModel::index(int row, int column, const QModelIndex& parent) const {
  if (!hasIndex(row, column, parent)) return {};
  // Top-level rows are the children of kNoItem.
  const ItemId item = tree_.NthChild(parent.isValid() ? ItemOf(parent) : kNoItem, row);
  return item == kNoItem ? QModelIndex() : createIndex(row, column, static_cast<quintptr>(item));
}

QModelIndex NavigatorModel::parent(const QModelIndex& child) const {
  return IndexOf(tree_.Parent(ItemOf(child)));
}

int NavigatorModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return static_cast<int>(tree_.Children(kNoItem).size());
  // Only column 0 has children, as Qt's tree views expect.
  return parent.column() == 0 ? tree_.ChildCount(ItemOf(parent)) : 0;
}

int NavigatorModel::columnCount(const QModelIndex&) const {
  return 1;
}

QVariant NavigatorModel::data(const QModelIndex& index, int role) const {
  const TreeItemData* item = tree_.Data(ItemOf(index));
  if (item == nullptr) return {};
  if (role == Qt::DisplayRole) {
    // The roots are named by the editor; the items below by the database.
    const bool root = item->kind == TreeItemKind::AllServicesRoot ||
                      item->kind == TreeItemKind::SatelliteRoot ||
                      item->kind == TreeItemKind::FavouritesRoot;
    return root ? CoreWord(item->label) : QString::fromStdString(item->label);
  }
  if (role == Qt::FontRole && item->Bold()) {
    QFont font;
    font.setBold(true);
    return font;
  }
  return {};
}

Qt::ItemFlags NavigatorModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractItemModel::flags(index);
  const ItemId item = ItemOf(index);
  const TreeItemData* data = tree_.Data(item);
  if (data == nullptr) return flags;
  // An item can be dragged exactly when the popup menu would enable Move Information for it.
  if (NavigatorMenu(tree_, item).enabled[static_cast<std::size_t>(NavigatorCommand::MoveTo)]) {
    flags |= Qt::ItemIsDragEnabled;
  }
  // Satellites and TPs accept drops in general; the view decides whether a given drop is taken.
  if (data->kind == TreeItemKind::SatelliteItem || data->kind == TreeItemKind::TransponderItem) {
    flags |= Qt::ItemIsDropEnabled;
  }
  return flags;
}

QStringList NavigatorModel::mimeTypes() const {
  return {kItemMimeType, ServiceListModel::kRowsMimeType,
          ServiceListModel::kSecondFileRowsMimeType};
}

// "process:item", so that a drag from another window of the program lands nowhere.
QMimeData* NavigatorModel::mimeData(const QModelIndexList& indexes) const {
  if (indexes.isEmpty()) return nullptr;
  auto* data = new QMimeData;
  // The payload looks like "4321:17", where 4321 is the process id and 17 is the item id.
  data->setData(kItemMimeType, QByteArray::number(QCoreApplication::applicationPid()) + ':' +
                                   QByteArray::number(ItemOf(indexes.front())));
  return data;
}

ItemId NavigatorModel::DraggedItem(const QMimeData* data) {
  if (data == nullptr || !data->hasFormat(kItemMimeType)) return kNoItem;
  const QList<QByteArray> parts = data->data(kItemMimeType).split(':');
  bool ok = false;
  // Data from another process of the program, or with a missing or extra part, carries no item
  // here.
  if (parts.size() != 2 || parts[0].toLongLong(&ok) != QCoreApplication::applicationPid() || !ok) {
    return kNoItem;
  }
  const ItemId item = parts[1].toInt(&ok);
  return ok ? item : kNoItem;
}

ItemId NavigatorModel::ItemOf(const QModelIndex& index) const {
  // Indexes of another model hold ids that mean nothing in this tree.
  if (!index.isValid() || index.model() != this) return kNoItem;
  return static_cast<ItemId>(index.internalId());
}

QModelIndex NavigatorModel::IndexOf(ItemId item) const {
  if (!tree_.Exists(item)) return {};
  // Roots count among the roots, which the tree's SiblingIndex does not do.
  const auto& siblings = tree_.Children(tree_.Parent(item));
  // The row is the item's place among its parent's children, which is the same list that index and
  // rowCount use.
  const auto row = std::find(siblings.begin(), siblings.end(), item) - siblings.begin();
  return createIndex(static_cast<int>(row), 0, static_cast<quintptr>(item));
}

void NavigatorModel::OnChange(const NavigatorChange& change) {
  switch (change.event) {
    case NavigatorEvent::AboutToReset:
      beginResetModel();
      break;
    case NavigatorEvent::Reset:
      endResetModel();
      break;
    case NavigatorEvent::AboutToInsert:
      // The tree inserts and removes one row at a time, so first and last row are the same.
      beginInsertRows(IndexOf(change.parent), change.row, change.row);
      break;
    case NavigatorEvent::Inserted:
      endInsertRows();
      break;
    case NavigatorEvent::AboutToRemove:
      beginRemoveRows(IndexOf(change.parent), change.row, change.row);
      break;
    case NavigatorEvent::Removed:
      endRemoveRows();
      break;
    case NavigatorEvent::AboutToReorder:
      BeginReorder(change.parent);
      break;
    case NavigatorEvent::Reordered:
      EndReorder();
      break;
    case NavigatorEvent::Changed: {
      const QModelIndex at = IndexOf(change.item);
      // Only the label and the boldness can change, so views repaint without refetching other
      // roles.
      emit dataChanged(at, at, {Qt::DisplayRole, Qt::FontRole});
      break;
    }
    case NavigatorEvent::Selected:
      emit TreeSelectionChanged(IndexOf(change.item));
      break;
  }
}

// Items keep their ids across a reorder, so each persistent index follows its item.
void NavigatorModel::BeginReorder(ItemId parent) {
  reorderParents_.clear();
  // A reorder of the roots leaves the parent list empty, and views then treat the whole layout as
  // changed.
  if (const QModelIndex at = IndexOf(parent); at.isValid()) reorderParents_.append(at);
  emit layoutAboutToBeChanged(reorderParents_, QAbstractItemModel::VerticalSortHint);
  // The persistent indexes and their items are taken after layoutAboutToBeChanged and before the
  // tree moves anything.
  reorderFrom_ = persistentIndexList();
  reorderItems_.clear();
  for (const QModelIndex& index : reorderFrom_)
    reorderItems_.append(ItemOf(index));
}

void NavigatorModel::EndReorder() {
  QModelIndexList to;
  for (const ItemId item : reorderItems_)
    to.append(IndexOf(item));
  changePersistentIndexList(reorderFrom_, to);
  reorderFrom_.clear();
  reorderItems_.clear();
  emit layoutChanged(reorderParents_, QAbstractItemModel::VerticalSortHint);
}

}  // namespace kestravin
