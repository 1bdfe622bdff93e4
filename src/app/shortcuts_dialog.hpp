// Help > Keyboard Shortcuts: every shortcut of the window's commands, read from the actions
// themselves so that the list follows the menus, and the keys of the list and the navigator.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QMainWindow;
class QTreeWidget;

namespace kestravin {

struct ShortcutRow {
  QString command;  // where the command is, e.g. "File > Open"
  QString keys;     // its keys as the platform writes them, e.g. "Ctrl+O"
};

// The commands of the window's menus, in menu order, and any other action of the window, each
// with the keys that reach it; actions without keys are left out.
QList<ShortcutRow> MenuShortcuts(const QMainWindow& window);

class ShortcutsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ShortcutsDialog(const QMainWindow& window, QWidget* parent = nullptr);

  // Groups ("Menus", "Service list", "Navigator") with a row per command and its keys.
  QTreeWidget* Tree() const { return tree_; }

 private:
  QTreeWidget* tree_;
};

}  // namespace kestravin
