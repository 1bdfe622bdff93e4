#include "ui/navigator_view.hpp"

#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

#include "editing/bulk_service_commands.hpp"
#include "ui/service_list_model.hpp"
#include "ui/view_style.hpp"

namespace kestravin {
namespace {

// Separators after the first and the third item.
constexpr struct {
  NavigatorCommand command;
  const char* text;
  bool separator_after;
} kMenuItems[kNavigatorMenuItems] = {
    {NavigatorCommand::Edit, QT_TRANSLATE_NOOP("kestravin::NavigatorView", "Edit "), true},
    {NavigatorCommand::Add, QT_TRANSLATE_NOOP("kestravin::NavigatorView", "Add Satellite…"), false},
    {NavigatorCommand::Delete, QT_TRANSLATE_NOOP("kestravin::NavigatorView", "Delete Information"),
     true},
    {NavigatorCommand::MoveUp, QT_TRANSLATE_NOOP("kestravin::NavigatorView", "Move Up"), false},
    {NavigatorCommand::MoveDown, QT_TRANSLATE_NOOP("kestravin::NavigatorView", "Move Down"), false},
    {NavigatorCommand::MoveTo, QT_TRANSLATE_NOOP("kestravin::NavigatorView", "Move Information"),
     false},
};

}  // namespace

NavigatorView::NavigatorView(NavigatorTree& tree, QWidget* parent)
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
  // Satellites and TPs are dragged within their own list; a drop is Move Information.
  setDragEnabled(true);
  viewport()->setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDragDropOverwriteMode(true);  // a drop lands on an item, not between two
  setDefaultDropAction(Qt::MoveAction);
  setDropIndicatorShown(true);
  KeepSelectionVisible(*this);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    if (QMenu* menu = BuildContextMenu(pos)) {
      menu->exec(viewport()->mapToGlobal(pos));
      delete menu;
    }
  });
  // A double click opens the item's dialog; the branch mark still opens and closes it.
  setExpandsOnDoubleClick(false);
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    const ItemId item = model_.ItemOf(index);
    if (item != kNoItem) emit CommandRequested(NavigatorCommand::Edit, item);
  });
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

void NavigatorView::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) {
    const ItemId item = model_.ItemOf(currentIndex());
    if (item != kNoItem) emit CommandRequested(NavigatorCommand::Edit, item);
    return;
  }
  QTreeView::keyPressEvent(event);
}

std::pair<ItemId, ItemId> NavigatorView::DropAt(const QDropEvent* event) const {
  const ItemId item = NavigatorModel::DraggedItem(event->mimeData());
  const ItemId onto = model_.ItemOf(indexAt(event->position().toPoint()));
  if (NavigatorDropNumber(tree_, item, onto) == 0) return {kNoItem, kNoItem};
  return {item, onto};
}

ItemId NavigatorView::RowsDropAt(const QDropEvent* event, const char* type) const {
  if (ServiceListModel::DraggedRows(event->mimeData(), type).empty()) return kNoItem;
  const ItemId onto = model_.ItemOf(indexAt(event->position().toPoint()));
  return TakesDroppedServices(tree_, onto) ? onto : kNoItem;
}

void NavigatorView::dragMoveEvent(QDragMoveEvent* event) {
  QTreeView::dragMoveEvent(event);  // scrolls and opens items as the drag passes
  if (DropAt(event).first == kNoItem &&
      RowsDropAt(event, ServiceListModel::kRowsMimeType) == kNoItem &&
      RowsDropAt(event, ServiceListModel::kSecondFileRowsMimeType) == kNoItem) {
    event->ignore();
  }
}

void NavigatorView::dropEvent(QDropEvent* event) {
  for (const char* type :
       {ServiceListModel::kRowsMimeType, ServiceListModel::kSecondFileRowsMimeType}) {
    const ItemId tp = RowsDropAt(event, type);
    if (tp == kNoItem) continue;
    stopAutoScroll();
    setState(NoState);
    event->setDropAction(Qt::CopyAction);
    event->accept();
    const std::vector<int> rows = ServiceListModel::DraggedRows(event->mimeData(), type);
    if (type == ServiceListModel::kRowsMimeType) return emit RowsDroppedOnTransponder(rows, tp);
    return emit SecondFileRowsDroppedOnTransponder(rows, tp);
  }
  const auto [item, onto] = DropAt(event);
  stopAutoScroll();
  setState(NoState);
  viewport()->update();
  if (item == kNoItem) return event->ignore();
  // Copy, so that the drag does not try to take the item out of the model itself.
  event->setDropAction(Qt::CopyAction);
  event->accept();
  emit ItemDropped(item, onto);
}

void NavigatorView::OnCurrentChanged(const QModelIndex& current) {
  const ItemId item = model_.ItemOf(current);
  if (item == kNoItem || tree_.Selected() == item) return;
  tree_.Select(item);
}

// Every selection, the user's or the core's, hands the item and its parent to the list.
void NavigatorView::OnTreeSelection(const QModelIndex& index) {
  if (currentIndex() != index) setCurrentIndex(index);
  const ItemId item = model_.ItemOf(index);
  emit NodeSelected(item, item == kNoItem ? kNoItem : tree_.Parent(item));
}

QMenu* NavigatorView::BuildContextMenu(const QPoint& pos) {
  const QModelIndex hit = indexAt(pos);
  const ItemId item = model_.ItemOf(hit);
  if (item == kNoItem) return nullptr;
  SelectItem(item);
  const NavigatorMenuState state = NavigatorMenu(tree_, item);
  if (!state.shown) return nullptr;
  auto* menu = new QMenu(this);
  menu->setToolTipsVisible(true);  // the reason a command is grayed
  const TreeItemKind kind = tree_.Data(item)->kind;
  for (std::size_t i = 0; i < kNavigatorMenuItems; ++i) {
    QAction* action = menu->addAction(tr(kMenuItems[i].text));
    action->setEnabled(state.enabled[i]);
    // Add names what it adds: a satellite under "Satellite Information", else a transponder.
    if (kMenuItems[i].command == NavigatorCommand::Add && kind != TreeItemKind::SatelliteRoot) {
      action->setText(tr("Add Transponder…"));
      if (kind == TreeItemKind::TransponderItem)
        action->setToolTip(tr("Transponders are added on their satellite."));
    }
    connect(action, &QAction::triggered, this, [this, item, command = kMenuItems[i].command] {
      emit CommandRequested(command, item);
    });
    if (kMenuItems[i].separator_after) menu->addSeparator();
  }
  return menu;
}

void NavigatorView::SelectItem(ItemId item) {
  setCurrentIndex(model_.IndexOf(item));
}

}  // namespace kestravin
