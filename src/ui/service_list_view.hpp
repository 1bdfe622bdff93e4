// The service list: the services of the navigator's node, one row each, with the context menu,
// the keys of the list and the find commands.
#pragma once

#include <QTableView>

#include <vector>

#include "listing/service_list.hpp"
#include "ui/service_list_model.hpp"

class QMenu;

namespace kestravin {

// The commands of the list's context menu, in menu order.
enum class ListCommand { Edit, MoveUp, MoveDown, MoveTo, Switch, Insert, Delete };

class ServiceListView : public QTableView {
  Q_OBJECT

 public:
  ServiceListView(ChannelDatabase& db, ServiceList& list, QWidget* parent = nullptr);

  ServiceListModel& Model() { return model_; }
  // The context menu for a click at `pos` (viewport coordinates), built and grayed as the
  // selection and the navigator's node say; null when the node takes no menu.
  QMenu* BuildContextMenu(const QPoint& pos);
  // The first selected row, or -1.
  int FirstSelectedRow() const;
  // The selected rows, in order.
  std::vector<int> SelectedRows() const;
  // Selects the rows and scrolls to the first.
  void SelectRows(const std::vector<int>& rows);
  // The row before which a drop at `pos` (viewport coordinates) puts the rows: the row under
  // it, or the next when it is on the lower half; the row count below the last row.
  int DropRowAt(const QPoint& pos) const;
  // The editing commands of the menu and the keys work once the editing code is connected.
  void SetEditingAvailable(bool available) { editingAvailable_ = available; }

 public slots:
  void ShowNode(ItemId item, ItemId parent);
  void SetServiceTypeFilter(int value);
  void SetNameFilter(const QString& text);
  void FindService();
  void FindNextService();

 signals:
  // A list command the editing code carries out.
  void CommandRequested(ListCommand command);
  // Rows of the list were dropped before the 0-based row `before`.
  void RowsDropped(std::vector<int> rows, int before);
  // Rows of a second file's list were dropped before the 0-based row `before`: copies.
  void SecondFileRowsDropped(std::vector<int> rows, int before);
  // "Favourites ▸": the selected services into favourite group 1-8, or out of it.
  void FavouritesRequested(int group, bool add);
  void MoveToTransponderRequested();
  // A find came to nothing: "Not found", for the status bar.
  void StatusMessage(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void ApplyColumnWidths();
  void AddManyRowsItems(QMenu* menu, bool enabled);
  void SelectFound(int row);
  bool NodeTakesCommands() const;

  ChannelDatabase& db_;
  ServiceList& list_;
  ServiceListModel model_;
  bool editingAvailable_ = false;
};

}  // namespace kestravin
