// A second file beside the document, read-only: its own navigator and service list with the
// same columns, filter and find. Its services are dragged onto the document's list or a TP of
// the document's navigator, or handed over with "Copy to Document". Closing the panel closes
// the file.
#pragma once

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "document/channel_document.hpp"
#include "listing/service_list.hpp"

class QLabel;
class QSplitter;

namespace kestravin {

class NavigatorView;
class ServiceListView;

class SecondFilePanel : public QWidget {
  Q_OBJECT

 public:
  SecondFilePanel(const RecordTemplate& tmpl, Prompter& prompter, QWidget* parent = nullptr);
  ~SecondFilePanel() override;

  // Opens the file through the chosen database of an image; false after the open flow said
  // why.
  bool Open(const std::string& path, bool user_database);
  ChannelDatabase& Database() { return second_->Database(); }
  NavigatorView& Navigator() { return *navigator_; }
  ServiceListView& View() { return *view_; }
  // The services the rows of its list show, in list order.
  std::vector<int> SlotsOf(const std::vector<int>& rows) const;
  // The selected rows' services; every row's when none is selected.
  std::vector<int> ChosenSlots() const;

 signals:
  // "Copy to Document" was pressed.
  void CopyRequested();

 private:
  std::unique_ptr<ChannelDocument> second_;
  ServiceList list_;
  const RecordTemplate& tmpl_;
  QLabel* title_ = nullptr;
  QSplitter* panes_ = nullptr;
  NavigatorView* navigator_ = nullptr;
  ServiceListView* view_ = nullptr;
};

}  // namespace kestravin
