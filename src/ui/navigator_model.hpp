// The navigator tree as a Qt item model: one column, an item's label as its text, bold for the
// items the tree calls bold. The model follows the tree through the tree's listener.
#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QPersistentModelIndex>
#include <QStringList>

#include "database/navigator_tree.hpp"

class QMimeData;

namespace kestravin {

// A tree has room for one listener: the model takes it while it lives, so a tree has at most
// one model, and whoever else wants the tree's changes listens to the model.
class NavigatorModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  explicit NavigatorModel(NavigatorTree& tree, QObject* parent = nullptr);
  ~NavigatorModel() override;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // A satellite or TP that Move Information can move is dragged; the drop decides where it may
  // land. A drag carries the item of this program only: its id and the process.
  static constexpr const char* kItemMimeType = "application/x-kestravin-navigator-item";
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
  // The item a drag from this program's navigator carries; kNoItem for anything else.
  static ItemId DraggedItem(const QMimeData* data);

  // The tree item of an index of this model; kNoItem for any other index.
  ItemId ItemOf(const QModelIndex& index) const;
  // The index of an existing item; an invalid index otherwise.
  QModelIndex IndexOf(ItemId item) const;

 signals:
  // The tree's selection moved to `index` (invalid when nothing is selected).
  void TreeSelectionChanged(const QModelIndex& index);

 private:
  void OnChange(const NavigatorChange& change);
  void BeginReorder(ItemId parent);
  void EndReorder();

  NavigatorTree& tree_;
  // A reorder in progress: its parent, the persistent indexes and the items they stood for.
  QList<QPersistentModelIndex> reorderParents_;
  QModelIndexList reorderFrom_;
  QList<ItemId> reorderItems_;
};

}  // namespace kestravin
