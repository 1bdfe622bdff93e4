// The navigator pane: the tree of satellites and transponders beside the service list.
#pragma once

#include <QTreeView>

#include "database/navigator_tree.hpp"
#include "ui/navigator_model.hpp"

namespace kestravin {

class CNavigator : public QTreeView {
  Q_OBJECT

 public:
  explicit CNavigator(NavigatorTree& tree, QWidget* parent = nullptr);

  NavigatorModel& Model() { return model_; }

 signals:
  // The user or the core selected `item`; `parent` is its parent item (kNoItem for a root).
  void NodeSelected(ItemId item, ItemId parent);

 private:
  void OnCurrentChanged(const QModelIndex& current);
  void OnTreeSelection(const QModelIndex& index);

  NavigatorTree& tree_;
  NavigatorModel model_;
};

}  // namespace kestravin
