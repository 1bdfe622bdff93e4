/*
 * Builds the Help > Keyboard Shortcuts tree from three groups. The first holds the window's
 * actions, walked through the menu bar and then through every other child action. The other two
 * are fixed lists of keys that the service list and the navigator handle themselves. MenuShortcuts
 * records each action it meets in a set, so the second pass adds only actions outside the menus.
 * Labels lose their mnemonics and trailing ellipses, and no row can be selected.
 */
#include "app/shortcuts_dialog.hpp"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kestravin {
namespace {

// "&Open..." as a person reads it in a list: "Open".
QString PlainText(QString text) {
  // Each '&' not followed by another '&' is removed, so the last '&' of a run always goes:
  // '&Open...' becomes 'Open...', and 'A && &B' becomes 'A & B'.
  text.remove(QRegularExpression("&(?!&)"));
  text.replace("&&", "&");
  // Both three dots and the single ellipsis character are chopped, each at most once, before the
  // whitespace is simplified.
  for (const QString& dots : {QString("..."), QString("…")}) {
    if (text.endsWith(dots)) text.chop(dots.size());
  }
  return text.simplified();
}

QString KeysText(const QList<QKeySequence>& keys) {
  QStringList texts;
  for (const QKeySequence& key : keys)
    texts << key.toString(QKeySequence::NativeText);
  return texts.join(", ");
}

QString KeysOf(const QAction& action) {
  return KeysText(action.shortcuts());
}

// Walks one menu depth first, growing the path with ' → ' and each plain label. Submenus recurse,
// and only leaf actions with at least one shortcut become rows. Every action met, with or without
// keys, goes into seen.
void CollectMenu(const QMenu& menu, const QString& path, QSet<const QAction*>& seen,
                 QList<ShortcutRow>& rows) {
  for (const QAction* action : menu.actions()) {
    seen.insert(action);
    const QString here = path + " → " + PlainText(action->text());
    if (action->menu() != nullptr) {
      CollectMenu(*action->menu(), here, seen, rows);
    } else if (!action->shortcuts().isEmpty()) {
      rows.append({here, KeysOf(*action)});
    }
  }
}

// The service list and the navigator take these keys in their own key handling
// (ServiceListView::keyPressEvent, NavigatorView::keyPressEvent), not through actions.
QList<ShortcutRow> ListKeys() {
  constexpr auto kKeypad = Qt::KeypadModifier;
  return {
      {ShortcutsDialog::tr("Edit Channel"), KeysText({Qt::Key_Return, kKeypad | Qt::Key_Enter})},
      {ShortcutsDialog::tr("Insert Channel"), KeysText({Qt::Key_Insert})},
      {ShortcutsDialog::tr("Delete Channel"), KeysText({Qt::Key_Delete})},
      {ShortcutsDialog::tr("Move Up"), KeysText({Qt::CTRL | Qt::Key_Up, kKeypad | Qt::Key_Minus})},
      {ShortcutsDialog::tr("Move Down"),
       KeysText({Qt::CTRL | Qt::Key_Down, kKeypad | Qt::Key_Plus})},
      {ShortcutsDialog::tr("Find"), KeysText({kKeypad | Qt::Key_Slash})},
      {ShortcutsDialog::tr("Find Next"), KeysText({Qt::Key_F3})}};
}

QList<ShortcutRow> NavigatorKeys() {
  return {
      {ShortcutsDialog::tr("Edit the satellite or TP"), KeysText({Qt::Key_Return, Qt::Key_F2})}};
}

// Adds a bold heading that spans both columns, with one child per row, and expands it; an empty
// rows list still gives the heading.
void AddGroup(QTreeWidget& tree, const QString& title, const QList<ShortcutRow>& rows) {
  auto* group = new QTreeWidgetItem(&tree, {title});
  QFont bold = group->font(0);
  bold.setBold(true);
  group->setFont(0, bold);
  group->setFirstColumnSpanned(true);
  for (const ShortcutRow& row : rows)
    new QTreeWidgetItem(group, {row.command, row.keys});
  group->setExpanded(true);
}

}  // namespace

QList<ShortcutRow> MenuShortcuts(const QMainWindow& window) {
  QList<ShortcutRow> rows;
  QSet<const QAction*> seen;
  // Top-level menu titles only start each path and are not rows; marking them seen keeps the
  // second loop from listing them.
  for (const QAction* top : window.menuBar()->actions()) {
    seen.insert(top);
    if (top->menu() != nullptr) CollectMenu(*top->menu(), PlainText(top->text()), seen, rows);
  }
  // findChildren searches recursively, so actions owned by any descendant count. An action outside
  // the menus is listed once, under its plain label with no path.
  for (const QAction* action : window.findChildren<QAction*>()) {
    if (seen.contains(action) || action->shortcuts().isEmpty()) continue;
    rows.append({PlainText(action->text()), KeysOf(*action)});
  }
  return rows;
}

ShortcutsDialog::ShortcutsDialog(const QMainWindow& window, QWidget* parent)
    : QDialog(parent), tree_(new QTreeWidget(this)) {
  setWindowTitle(tr("Keyboard Shortcuts"));
  tree_->setObjectName("shortcuts");
  tree_->setColumnCount(2);
  tree_->setHeaderLabels({tr("Command"), tr("Keys")});
  tree_->setRootIsDecorated(false);
  tree_->setSelectionMode(QAbstractItemView::NoSelection);
  AddGroup(*tree_, tr("Menus"), MenuShortcuts(window));
  AddGroup(*tree_, tr("Service list"), ListKeys());
  AddGroup(*tree_, tr("Navigator"), NavigatorKeys());
  // The command column sizes to its longest entry; the keys column keeps the header's default
  // mode.
  tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // The Close button emits rejected, so it closes the dialog the same way Escape does.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tree_);
  layout->addWidget(buttons);
  resize(440, 440);
}

}  // namespace kestravin
