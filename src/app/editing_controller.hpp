// Carries out the editing commands of the service list, the navigator's popup menu and
// Edit → Switch: it opens the dialogs over the core's forms and runs the core's commands.
#pragma once

#include <QObject>
#include <QPointer>

#include "app/editor_document.hpp"
#include "editing/database_check.hpp"
#include "editing/navigator_commands.hpp"
#include "ui/service_list_view.hpp"

class QWidget;

namespace kestravin {

class CheckDialog;
class NavigatorView;

class EditingController : public QObject {
  Q_OBJECT

 public:
  EditingController(EditorDocument& doc, NavigatorView& navigator, ServiceListView& view,
                    QWidget* window);

  void RunListCommand(ListCommand command);
  // A drop of list rows before the 0-based row: a block move.
  void DropRows(const std::vector<int>& rows, int before);
  // Edit → "Sort Channels…", "Remove Duplicates" and "Check Database…" (a window beside the
  // main window, left open while editing).
  void SortChannels();
  void RemoveDuplicates();
  void CheckDatabase();
  void RunNavigatorCommand(NavigatorCommand command, ItemId item);
  // A satellite or TP dragged onto a sibling: Move Information to its place.
  void DropNavigatorItem(ItemId item, ItemId onto);
  // Services of a second file copied in, as one step: before the 0-based row `before` of the
  // list as one block (-1: after the last service), or onto the TP `into`. Each goes under the
  // TP that pairs with its own unless `into` names one; the copied rows are selected.
  void CopyFromSecondFile(ChannelDatabase& source, const std::vector<int>& chosen, int before,
                          ItemId into = kNoItem);
  // Edit → Undo and Redo: the navigator and the list show the restored state, with the item
  // the step acted on selected where it still exists.
  void Undo();
  void Redo();

 signals:
  // The database may have changed.
  void Edited();
  // A word for the status bar: what a command did, or why it had nothing to act on.
  void StatusMessage(const QString& text);

 private:
  void EditService();
  // Edit Channel with several rows selected: the touched boxes go to every service.
  void EditServices();
  void ChangeFavourites(int group, bool add);
  void MoveToTransponder();
  void InsertService();
  void DeleteServices();
  void MoveServiceTo(bool switch_places);
  void SelectRow(int row);
  void SelectProblem(const CheckProblem& problem);
  void EditItem(ItemId item);
  void AddItem(ItemId item);
  // Selects a new satellite or TP and scrolls to it, its satellite opened.
  void ShowItem(ItemId item);
  void ShowRestored(bool undo);

  EditorDocument& doc_;
  NavigatorView& navigator_;
  ServiceListView& view_;
  QWidget* window_;
  QPointer<CheckDialog> check_;  // while the check's window is open
};

}  // namespace kestravin
