/*
 * Shows a ServiceList through a ServiceListModel in a table that selects whole rows, and turns the
 * user's gestures into signals for the editing code: CommandRequested, RowsDropped,
 * SecondFileRowsDropped, FavouritesRequested and MoveToTransponderRequested. The context menu, the
 * drops and the editing keys check editingAvailable_ and the navigator's data for the list's
 * current node before they signal. The navigation and filter slots go straight to the list, and
 * the model carries the list's changes to the view; a model reset reapplies the column widths.
 * Find and Find Next keep their text and options in the list and only select and scroll to what it
 * finds.
 */
#include "ui/service_list_view.hpp"

#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>

#include "editing/list_menu.hpp"
#include "ui/find_dialog.hpp"
#include "ui/list_cell_delegate.hpp"
#include "ui/view_style.hpp"

namespace kestravin {
namespace {

// One context-menu entry: the command its action signals, the untranslated text tr() looks up, and
// whether a separator goes above it.
struct MenuItem {
  ListCommand command;
  const char* text;
  bool separator_before;
};

// The context menu's texts carry their keys after a tab, which the menu shows in its key
// column.
constexpr MenuItem kMenuItems[kListMenuItems] = {
    {ListCommand::Edit, QT_TRANSLATE_NOOP("kestravin::ServiceListView", "Edit Channel\tEnter"),
     false},
    {ListCommand::MoveUp, QT_TRANSLATE_NOOP("kestravin::ServiceListView", "Move Up\tCtrl+Up"),
     true},
    {ListCommand::MoveDown, QT_TRANSLATE_NOOP("kestravin::ServiceListView", "Move Down\tCtrl+Down"),
     false},
    {ListCommand::MoveTo, QT_TRANSLATE_NOOP("kestravin::ServiceListView", "Move Channel"), false},
    {ListCommand::Switch, QT_TRANSLATE_NOOP("kestravin::ServiceListView", "Switch Channel"), false},
    {ListCommand::Insert, QT_TRANSLATE_NOOP("kestravin::ServiceListView", "Insert Channel\tIns"),
     true},
    {ListCommand::Delete, QT_TRANSLATE_NOOP("kestravin::ServiceListView", "Delete Channel\tDel"),
     false},
};

}  // namespace

// The model is a member, so it lives exactly as long as the view; setModel does not take ownership
// of it.
ServiceListView::ServiceListView(ChannelDatabase& db, ServiceList& list, QWidget* parent)
    : QTableView(parent), db_(db), list_(list), model_(list) {
  setModel(&model_);
  // The view is the delegate's parent, so Qt deletes the delegate with the view.
  setItemDelegate(new ListCellDelegate(this));
  verticalHeader()->hide();
  // Compact report rows: one line of text and a little room.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setHighlightSections(false);
  setShowGrid(true);
  // Whole rows are selected, so selectedRows() in SelectedRows and FirstSelectedRow counts every
  // selected row; ExtendedSelection allows Shift and Ctrl ranges.
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Rows are dragged within the list only; a drop is a block move.
  setDragEnabled(true);
  // Drops land on the viewport, so it must accept them as well as the view itself.
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
  // F2 or a slow second click on a name renames the service in place.
  setEditTriggers(QAbstractItemView::SelectedClicked);
  setWordWrap(false);
  // The menu is built on request in the customContextMenuRequested handler instead of from actions
  // set on the widget.
  setContextMenuPolicy(Qt::CustomContextMenu);
  KeepSelectionVisible(*this);
  // The widths come from the list, so they are set again after each reset of the model.
  connect(&model_, &QAbstractItemModel::modelReset, this, [this] { ApplyColumnWidths(); });
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // A null menu means the current node takes none; otherwise the menu runs modally and is
    // deleted as soon as exec returns.
    if (QMenu* menu = BuildContextMenu(pos)) {
      menu->exec(viewport()->mapToGlobal(pos));
      delete menu;
    }
  });
  // A double click asks for Edit whenever editing is connected; it does not ask NodeTakesCommands
  // as the keys do.
  connect(this, &QAbstractItemView::doubleClicked, this, [this] {
    if (editingAvailable_) emit CommandRequested(ListCommand::Edit);
  });
  // Widths for the columns the model has at construction; later changes come with each reset.
  ApplyColumnWidths();
}

// Every column gets the model's width, which is 0 for a column the list does not have.
void ServiceListView::ApplyColumnWidths() {
  for (int c = 0; c < model_.columnCount(); ++c)
    setColumnWidth(c, model_.ColumnWidth(c));
}

// Refills the list with the services of `item` under `parent`; the model hears of the change from
// the list.
void ServiceListView::ShowNode(ItemId item, ItemId parent) {
  list_.FillServiceList(item, parent);
}

void ServiceListView::SetServiceTypeFilter(int value) {
  list_.SetServiceTypeFilter(value);
}

// The list takes the name filter as std::string; toStdString converts the QString to UTF-8.
void ServiceListView::SetNameFilter(const QString& text) {
  list_.SetNameFilter(text.toStdString());
}

std::vector<int> ServiceListView::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedRows())
    rows.push_back(index.row());
  // selectedRows() gives rows in selection order, so they are sorted: picking row 5, then 1, then
  // 4 returns {1, 4, 5}.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void ServiceListView::SelectRows(const std::vector<int>& rows) {
  // An empty list leaves the current selection as it is instead of clearing it.
  if (rows.empty()) return;
  QItemSelection selection;
  for (int row : rows)
    selection.select(model_.index(row, 0), model_.index(row, model_.columnCount() - 1));
  // ClearAndSelect drops the old selection and sets the new one in one step.
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  // NoUpdate moves the current index to the first row as given without touching the selection just
  // made.
  selectionModel()->setCurrentIndex(model_.index(rows.front(), 0), QItemSelectionModel::NoUpdate);
  scrollTo(model_.index(rows.front(), 0));
}

int ServiceListView::DropRowAt(const QPoint& pos) const {
  const QModelIndex hit = indexAt(pos);
  if (!hit.isValid()) return model_.rowCount();
  // With rows 20 px high, row 1 spans y 20 to 39 with its centre at 29: a drop at y = 35 goes
  // before row 2, one at y = 25 before row 1. A point below the last row, where indexAt finds
  // nothing, gives rowCount, the end of the list.
  return pos.y() > visualRect(hit).center().y() ? hit.row() + 1 : hit.row();
}

void ServiceListView::dropEvent(QDropEvent* event) {
  // A second file's rows are tried first; DraggedRows is empty for any other type, so a drag of
  // the list's own rows falls through to the check below.
  const std::vector<int> copies =
      ServiceListModel::DraggedRows(event->mimeData(), ServiceListModel::kSecondFileRowsMimeType);
  if (!copies.empty()) {
    // Copies need editing and node data for the current node, but not ListKeysActive as the list's
    // own rows do.
    if (!editingAvailable_ || db_.Navigator().Data(list_.CurrentNode()) == nullptr) {
      return event->ignore();
    }
    // A copy action, as the rows stay in the second file.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return emit SecondFileRowsDropped(copies, DropRowAt(event->position().toPoint()));
  }
  const std::vector<int> rows = ServiceListModel::DraggedRows(event->mimeData());
  // The list's own rows need rows of kRowsMimeType, editing available and a node that takes
  // commands.
  if (rows.empty() || !editingAvailable_ || !NodeTakesCommands()) return event->ignore();
  // Copy, so that the drag does not try to take the rows out of the model itself.
  event->setDropAction(Qt::CopyAction);
  event->accept();
  // The editing code does the block move; the view only tells it which rows go before which row.
  emit RowsDropped(rows, DropRowAt(event->position().toPoint()));
}

int ServiceListView::FirstSelectedRow() const {
  const QModelIndexList rows = selectionModel()->selectedRows();
  int first = -1;
  // Scans for the smallest row instead of sorting; with nothing selected the result stays -1.
  for (const QModelIndex& index : rows) {
    if (first < 0 || index.row() < first) first = index.row();
  }
  return first;
}

QMenu* ServiceListView::BuildContextMenu(const QPoint& pos) {
  const TreeItemData* node = db_.Navigator().Data(list_.CurrentNode());
  // No menu at all when the navigator has no data for the list's current node.
  if (node == nullptr) return nullptr;
  // A right click selects the row under the cursor first, as a left click would.
  const QModelIndex hit = indexAt(pos);
  // A right click on a row that is already selected keeps the whole selection, so the menu can act
  // on many rows.
  if (hit.isValid() && !selectionModel()->isRowSelected(hit.row(), {})) selectRow(hit.row());
  // ContextMenuState decides, from the node kind, the row count, the first selected row and
  // whether a row was hit, whether a menu shows and which items are enabled.
  const ListMenuState state =
      ContextMenuState(node->kind, list_.RowCount(), FirstSelectedRow(), hit.isValid());
  if (!state.shown) return nullptr;
  auto* menu = new QMenu(this);
  // kMenuItems follows the ListCommand order, so entry i of state.enabled belongs to item i; an
  // item also needs editing available.
  for (int i = 0; i < kListMenuItems; ++i) {
    const MenuItem& item = kMenuItems[i];
    if (item.separator_before) menu->addSeparator();
    // tr() looks the text up under this class's context, the same one QT_TRANSLATE_NOOP marked it
    // with.
    QAction* action = menu->addAction(tr(item.text));
    action->setEnabled(editingAvailable_ && state.enabled[static_cast<std::size_t>(i)]);
    connect(action, &QAction::triggered, this,
            [this, command = item.command] { emit CommandRequested(command); });
  }
  // The many-row items are enabled exactly when Edit, entry 0, is.
  AddManyRowsItems(menu, editingAvailable_ && state.enabled[0]);
  return menu;
}

// The commands for many services at once: favourite groups and another transponder.
void ServiceListView::AddManyRowsItems(QMenu* menu, bool enabled) {
  menu->addSeparator();
  QMenu* favourites = menu->addMenu(tr("Favourites"));
  favourites->setObjectName("favouritesMenu");
  favourites->setEnabled(enabled);
  // Sixteen actions: "Add to Group 1" to "Add to Group 8", a separator, then "Remove from Group 1"
  // to "Remove from Group 8"; each signals its group and whether to add.
  for (const bool add : {true, false}) {
    for (int group = 1; group <= 8; ++group) {
      const QString text =
          add ? tr("Add to Group %1").arg(group) : tr("Remove from Group %1").arg(group);
      connect(favourites->addAction(text), &QAction::triggered, this,
              [this, group, add] { emit FavouritesRequested(group, add); });
    }
    // The separator goes only between the add half and the remove half.
    if (add) favourites->addSeparator();
  }
  QAction* move = menu->addAction(tr("Move to Transponder…"));
  // Move to Transponder follows the same enabled state as the Favourites submenu.
  move->setEnabled(enabled);
  connect(move, &QAction::triggered, this, [this] { emit MoveToTransponderRequested(); });
}

bool ServiceListView::NodeTakesCommands() const {
  const TreeItemData* node = db_.Navigator().Data(list_.CurrentNode());
  // Both the node's data and ListKeysActive for its kind and the row count are needed; without
  // node data nothing takes commands.
  return node != nullptr && ListKeysActive(node->kind, list_.RowCount());
}

void ServiceListView::keyPressEvent(QKeyEvent* event) {
  // Ctrl+Up and Ctrl+Down move the selected rows instead of the current row.
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  // Ctrl+Up and Ctrl+Down are consumed even when editing is off, so the table's own handling of
  // them never moves the current index.
  if (ctrl && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
    if (editingAvailable_ && NodeTakesCommands()) {
      emit CommandRequested(event->key() == Qt::Key_Up ? ListCommand::MoveUp
                                                       : ListCommand::MoveDown);
    }
    return;
  }
  if (event->key() == Qt::Key_F2 && currentIndex().isValid()) {
    // F2 opens the name cell of the current row, whichever column is current.
    edit(model_.index(currentIndex().row(), model_.NameColumn()));
    return;
  }
  // The base class handles the key first, moving the current row and selection; the find and
  // command keys below act after it.
  QTableView::keyPressEvent(event);
  const bool keypad = event->modifiers() & Qt::KeypadModifier;
  // F3 and keypad / run the finds whether or not editing is available.
  if (event->key() == Qt::Key_F3) return FindNextService();
  if (keypad && event->key() == Qt::Key_Slash) return FindService();
  if (!editingAvailable_ || !NodeTakesCommands()) return;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Return on the main keyboard and Enter, on either keyboard, give Edit; only a keypad Return
      // does nothing.
      if (!keypad || event->key() == Qt::Key_Enter) emit CommandRequested(ListCommand::Edit);
      break;
    case Qt::Key_Insert:
      emit CommandRequested(ListCommand::Insert);
      break;
    case Qt::Key_Delete:
      emit CommandRequested(ListCommand::Delete);
      break;
    case Qt::Key_Plus:
      // Keypad + moves the selection down and keypad − moves it up; plus and minus on the main
      // keyboard do nothing here.
      if (keypad) emit CommandRequested(ListCommand::MoveDown);
      break;
    case Qt::Key_Minus:
      if (keypad) emit CommandRequested(ListCommand::MoveUp);
      break;
    default:
      break;
  }
}

void ServiceListView::SelectFound(int row) {
  // A negative row from a find means nothing matched: the status bar gets "Not found" and the
  // selection stays as it is.
  if (row < 0) {
    emit StatusMessage(tr("Not found"));
    return;
  }
  // selectRow replaces the selection with the found row.
  selectRow(row);
  scrollTo(model_.index(row, 0));
}

void ServiceListView::FindService() {
  // The dialog opens with the last search the list holds: its text, whether partial, and its
  // column.
  const FindRequest last{QString::fromStdString(list_.FindText()), list_.FindPartial(),
                         list_.FindIn()};
  // The callback serves the dialog's searches while it is open; `request` is the search it ends
  // with, and when it gives none nothing more is searched.
  const auto request = FindDialog::Ask(
      this,
      [this](const FindRequest& next) {
        // Another "Look in" starts a new search from the selection.
        if (next.column != list_.FindIn()) {
          // A changed column starts a new search from the first selected row; the same column goes
          // to FindNextService with the dialog's text and flag.
          return SelectFound(list_.FindService(next.text.toStdString(), next.partial,
                                               FirstSelectedRow(), next.column));
        }
        SelectFound(list_.FindNextService(next.text.toStdString(), next.partial));
      },
      last);
  if (!request) return;
  // The final request starts a new search from the first selected row with the chosen column.
  SelectFound(list_.FindService(request->text.toStdString(), request->partial, FirstSelectedRow(),
                                request->column));
}

void ServiceListView::FindNextService() {
  // F3 repeats the search stored in the list, with its text and partial flag, without opening the
  // dialog.
  SelectFound(list_.FindNextService(list_.FindText(), list_.FindPartial()));
}

}  // namespace kestravin
