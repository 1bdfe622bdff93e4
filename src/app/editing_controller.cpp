/*
 * Turns commands from the service list view and the navigator view into edits on the document's
 * database and service list. Each command opens a dialog over a core form or calls a core editing
 * function, then reselects the affected rows or navigator item. Most commands then emit Edited so
 * the window can refresh, and StatusMessage reports results and hints. Row numbers depend on the
 * list's current node, so commands that change what a node contains call List().Refill() before
 * selecting rows again. The database check window is tracked through a QPointer that becomes null
 * once the window closes and deletes itself.
 */
#include "app/editing_controller.hpp"

#include <QItemSelectionModel>

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>

#include "database/favourite_groups.hpp"
#include "editing/bulk_service_commands.hpp"
#include "editing/database_check.hpp"
#include "editing/multi_row_commands.hpp"
#include "editing/multi_service_form.hpp"
#include "editing/satellite_form.hpp"
#include "editing/service_commands.hpp"
#include "editing/service_copy.hpp"
#include "editing/transponder_form.hpp"
#include "ui/check_dialog.hpp"
#include "ui/core_text.hpp"
#include "ui/dialog_placement.hpp"
#include "ui/move_dialog.hpp"
#include "ui/multi_service_dialog.hpp"
#include "ui/navigator_view.hpp"
#include "ui/position_dialog.hpp"
#include "ui/satellite_dialog.hpp"
#include "ui/service_dialog.hpp"
#include "ui/sort_dialog.hpp"
#include "ui/transponder_choice_dialog.hpp"
#include "ui/transponder_dialog.hpp"

namespace kestravin {

EditingController::EditingController(EditorDocument& doc, NavigatorView& navigator,
                                     ServiceListView& view, QWidget* window)
    : QObject(window), doc_(doc), navigator_(navigator), view_(view), window_(window) {
  // Editing stays available in the view for the whole life of the controller.
  view_.SetEditingAvailable(true);
  connect(&view_, &ServiceListView::CommandRequested, this, &EditingController::RunListCommand);
  connect(&navigator_, &NavigatorView::CommandRequested, this,
          &EditingController::RunNavigatorCommand);
  connect(&view_, &ServiceListView::RowsDropped, this, &EditingController::DropRows);
  // The renamer returns true only when RenameService refuses nothing; a refusal shows its text,
  // and Edited is emitted in both cases.
  view_.Model().SetRenamer([this](int row, const QString& name) {
    const auto refusal = RenameService(doc_.Database(), doc_.List(), row, name.toStdString());
    if (refusal) doc_.Database().Messages().ShowMessage(refusal->text);
    emit Edited();
    return !refusal;
  });
  connect(&view_, &ServiceListView::FavouritesRequested, this,
          &EditingController::ChangeFavourites);
  connect(&view_, &ServiceListView::MoveToTransponderRequested, this,
          &EditingController::MoveToTransponder);
  connect(&navigator_, &NavigatorView::ItemDropped, this, &EditingController::DropNavigatorItem);
  connect(&navigator_, &NavigatorView::RowsDroppedOnTransponder, this,
          [this](const std::vector<int>& rows, ItemId tp) {
            MoveServicesToTransponder(doc_.Database(), doc_.List(), rows, tp);
            emit Edited();
          });
}

// Edited is emitted after every list command, including ones that returned early or were
// cancelled.
void EditingController::RunListCommand(ListCommand command) {
  ChannelDatabase& db = doc_.Database();
  ServiceList& list = doc_.List();
  switch (command) {
    case ListCommand::Edit:
      EditService();
      break;
    case ListCommand::Insert:
      InsertService();
      break;
    case ListCommand::Delete:
      DeleteServices();
      break;
    case ListCommand::MoveUp:
      // MoveRowsUp and MoveRowsDown return the rows the moved services now occupy, so the
      // selection follows the block.
      view_.SelectRows(MoveRowsUp(db, list, view_.SelectedRows()));
      break;
    case ListCommand::MoveDown:
      view_.SelectRows(MoveRowsDown(db, list, view_.SelectedRows()));
      break;
    case ListCommand::MoveTo:
      MoveServiceTo(false);
      break;
    case ListCommand::Switch:
      MoveServiceTo(true);
      break;
  }
  emit Edited();
}

void EditingController::EditService() {
  // With several rows selected, the multi-service dialog is used instead.
  if (view_.SelectedRows().size() > 1) return EditServices();
  const int row = view_.FirstSelectedRow();
  const auto target = EditTarget(doc_.List(), row);
  // EditTarget gives no target when the row has nothing to edit, and then no dialog opens.
  if (!target) return;
  ServiceForm form(doc_.Database(), target->owner, target->position, target->mode);
  ServiceDialog dialog(form, window_);
  if (dialog.exec() != QDialog::Accepted) return;
  // Only an accepted dialog writes the form; ServiceEdited then updates the row in the list.
  form.Write();
  ServiceEdited(doc_.List(), row, *target);
}

void EditingController::EditServices() {
  const std::vector<int> rows = view_.SelectedRows();
  MultiServiceForm form(doc_.Database(), doc_.List(), rows);
  MultiServiceDialog dialog(form, window_);
  if (dialog.exec() == QDialog::Accepted) view_.SelectRows(rows);
}

void EditingController::ChangeFavourites(int group, bool add) {
  const std::vector<int> rows = view_.SelectedRows();
  // Groups are 1-based bits: group 1 gives 0x01 and group 3 gives 0x04. Adding passes the bit as
  // the mask to set and 0 to clear; removing does the reverse.
  const auto bit = static_cast<std::uint8_t>(1u << (group - 1));
  ChangeFavouriteGroups(doc_.Database(), doc_.List(), rows, add ? bit : 0, add ? 0 : bit);
  // A group's own list shows only its members.
  if (FavouriteGroupOf(doc_.Database().Navigator(), doc_.List().CurrentNode()) != 0) {
    // Membership changes can add or drop rows here, so the list is rebuilt instead of reselected.
    doc_.List().Refill();
  } else {
    view_.SelectRows(rows);
  }
  emit Edited();
}

void EditingController::MoveToTransponder() {
  const std::vector<int> rows = view_.SelectedRows();
  if (rows.empty()) return;
  const auto tp = TransponderChoiceDialog::Ask(window_, doc_.Database().Navigator());
  // A cancelled choice leaves the services where they are and emits nothing.
  if (!tp) return;
  MoveServicesToTransponder(doc_.Database(), doc_.List(), rows, *tp);
  emit Edited();
}

void EditingController::CopyFromSecondFile(ChannelDatabase& source, const std::vector<int>& chosen,
                                           int before, ItemId into) {
  // Nothing happens without an open file or with an empty choice.
  if (!doc_.File().FileOpen() || chosen.empty()) return;
  ChannelDatabase& db = doc_.Database();
  ServiceList& list = doc_.List();
  // Three placements: onto the TP `into` when one is named, as a block before row `before` when it
  // is 0 or more, otherwise each copy under its paired TP.
  const ServiceCopyResult result = into != kNoItem ? CopyServices(db, source, chosen, into)
                                   : before >= 0
                                       ? CopyServicesBefore(db, list, source, chosen, before)
                                       : CopyServices(db, source, chosen);
  if (into != kNoItem) navigator_.SelectItem(into);
  list.Refill();
  // Copies are identified by slot, so rows are found by mapping each row of the refilled list to
  // its slot; copies the current list does not show stay unselected.
  const std::unordered_set<int> copied(result.copies.begin(), result.copies.end());
  std::vector<int> rows;
  for (int row = 0; row < list.RowCount(); ++row) {
    if (copied.contains(list.SlotOf(row))) rows.push_back(row);
  }
  view_.SelectRows(rows);
  emit Edited();
  emit StatusMessage(CoreText(ServiceCopySummary(result)));
}

void EditingController::InsertService() {
  const auto target = InsertTarget(doc_.Database(), doc_.List(), view_.FirstSelectedRow());
  if (!target) {
    // In an empty database the hint is left out and nothing happens.
    if (!doc_.Database().Navigator().Empty())
      emit StatusMessage(tr("Select a transponder to insert a service there."));
    return;
  }
  ServiceForm form(doc_.Database(), target->owner, target->position, target->mode);
  ServiceDialog dialog(form, window_);
  if (dialog.exec() != QDialog::Accepted) return;
  // The scope is opened only after the dialog is accepted and is held through the write and the
  // insertion.
  StepScope step(doc_.Database());
  if (!form.Write()) return;
  ServiceInserted(doc_.Database(), doc_.List(), *target);
  // RowShowing gives -1 when the current list does not show the new service, and SelectRow then
  // does nothing.
  SelectRow(RowShowing(doc_.List(), form.CreatedSlot()));
}

void EditingController::DeleteServices() {
  std::vector<int> rows;
  // Rows come straight from the selection model, in selection order.
  for (const QModelIndex& index : view_.selectionModel()->selectedRows())
    rows.push_back(index.row());
  if (rows.empty()) return;
  // In a favourite group's list Delete takes the services out of the group only.
  const int group = FavouriteGroupOf(doc_.Database().Navigator(), doc_.List().CurrentNode());
  // A nonzero count means the rows left a favourite group and nothing was deleted; zero falls
  // through to a real delete.
  if (const int removed = RemoveFromFavouriteGroup(doc_.Database(), doc_.List(), rows)) {
    emit StatusMessage(QString::fromStdString(RemovedFromGroupText(removed, group)));
    return;
  }
  // Example: deleting rows 3 and 5 of 10 leaves 8 rows and selects row 3; deleting rows 8 and 9
  // gives min(8, 7) = 7. An emptied list gives -1, which SelectRow ignores.
  const int first = *std::min_element(rows.begin(), rows.end());
  kestravin::DeleteServices(doc_.Database(), doc_.List(), rows);
  // The row that took the first deleted one's place, or the last row when they were last.
  SelectRow(std::min(first, doc_.List().RowCount() - 1));
}

// The dialog offers the rows the command takes: a block of several rows keeps its size below
// the row entered.
void EditingController::MoveServiceTo(bool switch_places) {
  const int row = view_.FirstSelectedRow();
  const int count = doc_.List().RowCount();
  if (row < 0 || count == 0) return;
  const std::vector<int> selected = view_.SelectedRows();
  // Example: with 3 of 10 rows selected the highest position offered is 8, so the block fills
  // positions 8 to 10. A switch counts 1, allowing 1 to 10. The default is the first selected row,
  // 1-based.
  const int block = switch_places ? 1 : static_cast<int>(selected.size());
  const auto entered = MoveDialog::Ask(
      window_, switch_places ? tr("Switch Service Information") : tr("Move Service Information"),
      count - block + 1, row + 1);
  if (!entered) return;
  ChannelDatabase& db = doc_.Database();
  // A switch uses only the first selected row.
  if (switch_places) return SelectRow(SwitchServices(db, doc_.List(), row, *entered));
  // When MoveRowsTo returns nothing, the selection is left unchanged.
  if (const auto moved = MoveRowsTo(db, doc_.List(), selected, *entered)) {
    view_.SelectRows(*moved);
  }
}

void EditingController::DropRows(const std::vector<int>& rows, int before) {
  const int to = DropTarget(rows, before);
  // A target of 0 moves nothing and emits no Edited.
  if (to == 0) return;
  if (const auto moved = MoveRowsTo(doc_.Database(), doc_.List(), rows, to)) {
    view_.SelectRows(*moved);
  }
  emit Edited();
}

void EditingController::SortChannels() {
  std::vector<std::string> columns;
  for (const ListColumn& column : doc_.List().Columns()) {
    // Only columns backed by a database column (column >= 0) are offered for sorting.
    if (column.column >= 0) columns.push_back(column.header);
  }
  // With nothing to sort, no dialog opens and no Edited is emitted.
  if (columns.empty() || doc_.List().RowCount() == 0) return;
  const auto choice = SortDialog::Ask(window_, columns);
  if (!choice) return;
  SortRows(doc_.Database(), doc_.List(), choice->column, choice->direction);
  emit Edited();
}

void EditingController::RemoveDuplicates() {
  const int removed = RemoveDuplicateServices(doc_.Database(), doc_.List());
  // The message uses the singular form for exactly one removal.
  const QString text = removed == 1 ? tr("Removed 1 duplicate service")
                                    : tr("Removed %1 duplicate services").arg(removed);
  doc_.Database().Messages().ShowMessage(text.toStdString());
  emit Edited();
}

// The lines name a service by the row the list on screen shows it in, else by its row under
// "All Services". The window stays open beside the main window while the user mends what it
// found; a second check replaces it.
void EditingController::CheckDatabase() {
  const std::vector<CheckProblem> problems =
      kestravin::CheckDatabase(doc_.Database(), PlaceInList(doc_.List()));
  // An earlier check window is closed first; it deletes itself, and check_ then reads null.
  if (check_ != nullptr) check_->close();
  check_ = new CheckDialog(problems, window_);
  check_->setAttribute(Qt::WA_DeleteOnClose);
  connect(check_, &CheckDialog::ProblemChosen, this,
          [this, problems](int k) { SelectProblem(problems[static_cast<std::size_t>(k)]); });
  PlaceBeside(*check_, *window_);
  check_->show();
}

// The service where the list on screen shows it, else under "All Services"; a line about a
// satellite or TP selects that item, while it still exists.
void EditingController::SelectProblem(const CheckProblem& problem) {
  NavigatorTree& tree = doc_.Database().Navigator();
  if (problem.slot >= 0) {
    // When the current list does not show the service, the "All Services" root is selected and the
    // row is looked up again; it can still be -1.
    if (RowShowing(doc_.List(), problem.slot) < 0) {
      tree.Select(tree.FindRoot(TreeItemKind::AllServicesRoot));
    }
    SelectRow(RowShowing(doc_.List(), problem.slot));
  } else if (problem.item != kNoItem && tree.Exists(problem.item)) {
    tree.Select(problem.item);
  }
}

void EditingController::SelectRow(int row) {
  // Negative rows, meaning not shown, are ignored.
  if (row < 0) return;
  view_.selectRow(row);
  view_.scrollTo(view_.model()->index(row, 0));
}

// Every navigator command ends with a refill and Edited, including a MoveTo whose dialog was
// cancelled.
void EditingController::RunNavigatorCommand(NavigatorCommand command, ItemId item) {
  ChannelDatabase& db = doc_.Database();
  switch (command) {
    case NavigatorCommand::Edit:
      EditItem(item);
      break;
    case NavigatorCommand::Add:
      AddItem(item);
      break;
    case NavigatorCommand::Delete:
      DeleteNavigatorItem(db, item);
      break;
    case NavigatorCommand::MoveUp:
      MoveNavigatorItemUp(db, item);
      break;
    case NavigatorCommand::MoveDown:
      MoveNavigatorItemDown(db, item);
      navigator_.SelectItem(item);
      break;
    case NavigatorCommand::MoveTo:
      if (const auto number = PositionDialog::Ask(window_)) {
        MoveNavigatorItemTo(db, item, static_cast<int>(*number));
      }
      break;
  }
  doc_.List().Refill();
  emit Edited();
}

void EditingController::DropNavigatorItem(ItemId item, ItemId onto) {
  // A refused drop leaves the selection and the list as they are.
  if (!kestravin::DropNavigatorItem(doc_.Database(), item, onto)) return;
  navigator_.SelectItem(item);
  doc_.List().Refill();
  emit Edited();
}

void EditingController::Undo() {
  ShowRestored(true);
}

void EditingController::Redo() {
  ShowRestored(false);
}

// The restored tree comes back whole; the items that were open are opened again.
void EditingController::ShowRestored(bool undo) {
  ChannelDatabase& db = doc_.Database();
  NavigatorTree& tree = db.Navigator();
  std::vector<ItemId> expanded;
  // Expansion is recorded by ItemId before the restore; items that no longer exist afterwards are
  // skipped.
  for (ItemId item : tree.PreOrder()) {
    if (navigator_.isExpanded(navigator_.Model().IndexOf(item))) expanded.push_back(item);
  }
  const ItemId shown = undo ? db.History().Undo(db) : db.History().Redo(db);
  // kNoItem means there was no step to restore, so the expansion is not replayed and Edited is not
  // emitted.
  if (shown == kNoItem) return;
  for (ItemId item : expanded) {
    if (tree.Exists(item)) navigator_.expand(navigator_.Model().IndexOf(item));
  }
  tree.Select(shown);
  emit Edited();
}

void EditingController::EditItem(ItemId item) {
  ChannelDatabase& db = doc_.Database();
  const TreeItemData* data = db.Navigator().Data(item);
  // An unknown id has no data, and nothing opens.
  if (data == nullptr) return;
  // Only satellites and TPs have edit dialogs; any other item kind does nothing.
  if (data->kind == TreeItemKind::SatelliteItem) {
    SatelliteForm form(db, item, EditMode::Edit);
    SatelliteDialog dialog(form, window_);
    if (dialog.exec() == QDialog::Accepted) form.Write();
  } else if (data->kind == TreeItemKind::TransponderItem) {
    TransponderForm form(db, item, EditMode::Edit);
    TransponderDialog dialog(form, window_);
    if (dialog.exec() == QDialog::Accepted) form.Write();
  }
}

void EditingController::AddItem(ItemId item) {
  ChannelDatabase& db = doc_.Database();
  const TreeItemData* data = db.Navigator().Data(item);
  if (data == nullptr) return;
  // Unlike InsertService, the scope is opened before the dialog, so it also covers a cancelled
  // add.
  StepScope step(db);
  // On the satellite root a satellite is added, and on a satellite a TP is added under it; other
  // kinds add nothing.
  if (data->kind == TreeItemKind::SatelliteRoot) {
    SatelliteForm form(db, item, EditMode::Add);
    SatelliteDialog dialog(form, window_);
    if (dialog.exec() == QDialog::Accepted && form.Write()) {
      ShowItem(AddNavigatorItem(db, item, form.Item()));
    }
  } else if (data->kind == TreeItemKind::SatelliteItem) {
    TransponderForm form(db, item, EditMode::Add);
    TransponderDialog dialog(form, window_);
    if (dialog.exec() == QDialog::Accepted && form.Write()) {
      ShowItem(AddNavigatorItem(db, item, form.Item()));
    }
  }
}

void EditingController::ShowItem(ItemId item) {
  const QModelIndex index = navigator_.Model().IndexOf(item);
  // An item the model cannot index is neither selected nor scrolled to.
  if (!index.isValid()) return;
  navigator_.SelectItem(item);
  navigator_.scrollTo(index);
}

}  // namespace kestravin
