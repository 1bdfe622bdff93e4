// The "Differences" panel beside the service list: another file (or the other database of
// this one), read-only, compared with the open document; a line a difference under the
// groups' titles with their counts. F5 compares again after an edit; closing the panel ends
// the comparison.
#pragma once

#include <QDockWidget>

#include <memory>
#include <string>

#include "document/channel_document.hpp"
#include "listing/lineup_diff.hpp"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace kestravin {

class DifferencesPanel : public QDockWidget {
  Q_OBJECT

 public:
  DifferencesPanel(ChannelDatabase& document, Prompter& prompter, QWidget* parent = nullptr);
  ~DifferencesPanel() override;

  // Opens the file the document is compared with, through the chosen database of an image;
  // false after the open flow said why.
  bool Open(const std::string& path, bool user_database);
  QTreeWidget& Lines() { return *lines_; }

 public slots:
  // Compares again, the document as it is now.
  void Refresh();

 signals:
  // A line was clicked: the satellite or TP `item` of the document, or the service at `row`
  // of "All Services" (counted from 0).
  void ItemChosen(ItemId item);
  void ServiceChosen(int row);

 private:
  void OnClicked(QTreeWidgetItem* item);

  ChannelDatabase& document_;
  Prompter& prompter_;
  std::unique_ptr<ChannelDocument> other_;
  QLabel* source_ = nullptr;
  QTreeWidget* lines_ = nullptr;
  LineupDiff diff_;  // the lines' entries point into it
};

}  // namespace kestravin
