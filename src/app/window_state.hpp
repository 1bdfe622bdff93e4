// The main window as the user left it: its size and place, the tool bar, the two splitters,
// the widths of the list's columns and the filter text, kept in the settings from one run to
// the next.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QLineEdit;
class QMainWindow;
class QSplitter;

namespace kestravin {

class ServiceListView;

class WindowState : public QObject {
  Q_OBJECT

 public:
  // `columns` parts the navigator from the list, `pane` the TV / Radio strip from the list.
  WindowState(QMainWindow& window, QSplitter& columns, QSplitter& pane, ServiceListView& list,
              QLineEdit& filter);

  // At start: what the last run saved. Column widths apply as soon as the columns exist.
  void Restore();
  // At close.
  void Save();

 private:
  // Columns are known by their names, so that a width follows its column into another
  // template or order; the list rebuilds its columns with every node, so the widths are taken
  // before and put back after.
  void TakeColumnWidths();
  void ApplyColumnWidths();

  QMainWindow& window_;
  QSplitter& columns_;
  QSplitter& pane_;
  ServiceListView& list_;
  QLineEdit& filter_;
  QHash<QString, int> columnWidths_;
};

}  // namespace kestravin
