/*
 * Saves and restores the main window's layout through QSettings in one group: geometry, tool bar
 * state, both splitters, the filter text and per-column widths keyed by header name. Between runs
 * and across model resets, the widths live in columnWidths_. The two reset signals take the widths
 * before the list rebuilds its columns and apply them after. Restore fills the map and applies it
 * at once; Save first takes the current widths, so the map matches the screen.
 */
#include "app/window_state.hpp"

#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QSettings>
#include <QSplitter>

#include "ui/service_list_view.hpp"

namespace kestravin {
namespace {

constexpr const char* kGroup = "Main Window";
constexpr const char* kGeometry = "Geometry";
constexpr const char* kState = "State";
constexpr const char* kColumnsSplitter = "Navigator Splitter";
constexpr const char* kPaneSplitter = "List Splitter";
constexpr const char* kColumnWidths = "Column Widths";
constexpr const char* kFilter = "Filter";

}  // namespace

WindowState::WindowState(QMainWindow& window, QSplitter& columns, QSplitter& pane,
                         ServiceListView& list, QLineEdit& filter)
    : QObject(&window),
      window_(window),
      columns_(columns),
      pane_(pane),
      list_(list),
      filter_(filter) {
  // Connected after the list's own handler, so the user's widths have the last word.
  connect(&list_.Model(), &QAbstractItemModel::modelAboutToBeReset, this,
          [this] { TakeColumnWidths(); });
  connect(&list_.Model(), &QAbstractItemModel::modelReset, this, [this] { ApplyColumnWidths(); });
}

void WindowState::Restore() {
  QSettings settings;
  settings.beginGroup(kGroup);
  window_.restoreGeometry(settings.value(kGeometry).toByteArray());
  window_.restoreState(settings.value(kState).toByteArray());
  columns_.restoreState(settings.value(kColumnsSplitter).toByteArray());
  pane_.restoreState(settings.value(kPaneSplitter).toByteArray());
  const QVariantMap widths = settings.value(kColumnWidths).toMap();
  for (auto it = widths.begin(); it != widths.end(); ++it) {
    // Entries of zero or less, or ones that are not numbers (toInt gives 0), are skipped, so
    // ApplyColumnWidths never sets such a width.
    if (it.value().toInt() > 0) columnWidths_.insert(it.key(), it.value().toInt());
  }
  filter_.setText(settings.value(kFilter).toString());
  ApplyColumnWidths();
}

void WindowState::Save() {
  // Done first, so widths changed since the last reset reach the map before it is written.
  TakeColumnWidths();
  QSettings settings;
  settings.beginGroup(kGroup);
  settings.setValue(kGeometry, window_.saveGeometry());
  settings.setValue(kState, window_.saveState());
  settings.setValue(kColumnsSplitter, columns_.saveState());
  settings.setValue(kPaneSplitter, pane_.saveState());
  QVariantMap widths;
  for (auto it = columnWidths_.begin(); it != columnWidths_.end(); ++it)
    widths.insert(it.key(), it.value());
  settings.setValue(kColumnWidths, widths);
  settings.setValue(kFilter, filter_.text());
}

// Only widths the user changed are kept, so the list's own widths stay its own.
void WindowState::TakeColumnWidths() {
  ServiceListModel& model = list_.Model();
  for (int c = 0; c < model.columnCount(); ++c) {
    const QString name = model.headerData(c, Qt::Horizontal).toString();
    const int width = list_.columnWidth(c);
    // A width equal to the model's own width, or zero, drops the saved entry, and the column
    // follows the model again. With a model width of 120, a view width of 150 is kept; a view
    // width of 120 removes the name.
    if (width > 0 && width != model.ColumnWidth(c)) {
      columnWidths_.insert(name, width);
    } else {
      columnWidths_.remove(name);
    }
  }
}

void WindowState::ApplyColumnWidths() {
  ServiceListModel& model = list_.Model();
  for (int c = 0; c < model.columnCount(); ++c) {
    const auto width = columnWidths_.constFind(model.headerData(c, Qt::Horizontal).toString());
    // Columns with no saved width keep what the view gave them. Saved names that have no column in
    // this model stay in the map.
    if (width != columnWidths_.constEnd()) list_.setColumnWidth(c, *width);
  }
}

}  // namespace kestravin
