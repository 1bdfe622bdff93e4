// The navigator pane: the tree of satellites and transponders beside the service list.
#pragma once

#include <QTreeView>

#include <utility>
#include <vector>

#include "database/navigator_tree.hpp"
#include "editing/navigator_commands.hpp"
#include "ui/navigator_model.hpp"

class QMenu;

namespace kestravin {

class NavigatorView : public QTreeView {
  Q_OBJECT

 public:
  explicit NavigatorView(NavigatorTree& tree, QWidget* parent = nullptr);

  NavigatorModel& Model() { return model_; }
  // The popup menu for a right click at `pos` (viewport coordinates): the item there is
  // selected and the menu grayed by its kind and place; null off an item or where no menu is.
  QMenu* BuildContextMenu(const QPoint& pos);
  // Makes `item` the current item, as a click would.
  void SelectItem(ItemId item);

 signals:
  // The user or the core selected `item`; `parent` is its parent item (kNoItem for a root).
  void NodeSelected(ItemId item, ItemId parent);
  // A popup-menu command on `item`.
  void CommandRequested(NavigatorCommand command, ItemId item);
  // A dragged satellite or TP was dropped onto a sibling, whose place it is to take.
  void ItemDropped(ItemId item, ItemId onto);
  // Rows of the service list dropped on a TP: the services go to it.
  void RowsDroppedOnTransponder(std::vector<int> rows, ItemId tp);
  // Rows of a second file's list dropped on a TP: copies of the services go to it.
  void SecondFileRowsDroppedOnTransponder(std::vector<int> rows, ItemId tp);

 protected:
  // Enter and F2 open the dialog of the current satellite or TP, as a double click does.
  void keyPressEvent(QKeyEvent* event) override;
  // A drag lands only where Move Information could put the item.
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void OnCurrentChanged(const QModelIndex& current);
  void OnTreeSelection(const QModelIndex& index);
  // The item dropped and the item under `pos`, when the drop is taken; kNoItem otherwise.
  std::pair<ItemId, ItemId> DropAt(const QDropEvent* event) const;
  // The TP that list rows (of that drag type) dragged over it would go to, or kNoItem.
  ItemId RowsDropAt(const QDropEvent* event, const char* type) const;

  NavigatorTree& tree_;
  NavigatorModel model_;
};

}  // namespace kestravin
