// "Move to Transponder": the satellites with their TPs; OK takes a TP only.
#pragma once

#include <QDialog>

#include <optional>

#include "database/navigator_tree.hpp"

class QTreeWidget;

namespace kestravin {

class TransponderChoiceDialog : public QDialog {
  Q_OBJECT

 public:
  TransponderChoiceDialog(const NavigatorTree& tree, QWidget* parent = nullptr);

  QTreeWidget* Tree() const { return list_; }
  // The chosen TP, or kNoItem.
  ItemId Chosen() const;

  static std::optional<ItemId> Ask(QWidget* parent, const NavigatorTree& tree);

 private:
  QTreeWidget* list_;
};

}  // namespace kestravin
