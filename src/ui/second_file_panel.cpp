/*
 * Shows a second channel file read-only beside the document. The panel owns its own
 * ChannelDocument and a ServiceList over that document's database, and shows them in a navigator
 * and a filtered service list. Open loads the file and fills the list. When CopyRequested fires,
 * from the header button or the list's menu, ChosenSlots and SlotsOf turn list rows into slots.
 * Drops and drags out of the tree are off, and the panel deletes itself when closed.
 */
#include "ui/second_file_panel.hpp"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "document/second_file.hpp"
#include "ui/core_text.hpp"
#include "ui/navigator_view.hpp"
#include "ui/service_list_view.hpp"
#include "ui/service_pane.hpp"
#include "ui/service_type_bar.hpp"

namespace kestravin {

SecondFilePanel::SecondFilePanel(const RecordTemplate& tmpl, Prompter& prompter, QWidget* parent)
    : QWidget(parent),
      second_(std::make_unique<ChannelDocument>(prompter)),
      list_(second_->Database()),
      tmpl_(tmpl) {
  setObjectName("secondFilePanel");
  // Closing deletes the panel, and the second document with it.
  setAttribute(Qt::WA_DeleteOnClose);
  ChannelDatabase& db = second_->Database();
  db.view.serviceTypeFilter = 2;
  navigator_ = new NavigatorView(db.Navigator());
  view_ = new ServiceListView(db, list_);
  view_->setObjectName("secondFileList");
  // Drags from this list carry the second file's MIME type, so a drop target can tell them from
  // the document's own rows.
  view_->Model().SetDragType(ServiceListModel::kSecondFileRowsMimeType);
  // Read-only: nothing lands here and the tree's items stay where they are.
  view_->viewport()->setAcceptDrops(false);
  view_->setAcceptDrops(false);
  navigator_->setDragEnabled(false);
  navigator_->viewport()->setAcceptDrops(false);
  // The editing menus have nothing to act on here; the list's menu copies.
  navigator_->setContextMenuPolicy(Qt::NoContextMenu);
  // Removes the handlers the view connected for its own menu before the copy-only menu is
  // attached.
  QObject::disconnect(view_, &QWidget::customContextMenuRequested, view_, nullptr);
  connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    QMenu menu;
    connect(menu.addAction(tr("Copy to Document")), &QAction::triggered, this,
            &SecondFilePanel::CopyRequested);
    menu.exec(view_->viewport()->mapToGlobal(pos));
  });
  auto* right = new ServicePane(view_);
  right->FilterBox()->setObjectName("secondFileFilter");
  // Parentless until it is added to the layout below; the destructor deletes it explicitly.
  panes_ = new QSplitter(Qt::Horizontal);
  panes_->addWidget(navigator_);
  panes_->addWidget(right);
  // The list side takes any extra width.
  panes_->setStretchFactor(1, 1);

  title_ = new QLabel;
  title_->setObjectName("secondFileTitle");
  auto* copy = new QPushButton(tr("Copy to Document"));
  copy->setObjectName("copyToDocument");
  copy->setToolTip(
      tr("Copy the selected services, or all that the list shows, into the "
         "document"));
  auto* close = new QToolButton;
  close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  close->setToolTip(tr("Close the second file"));
  close->setAutoRaise(true);
  auto* header = new QHBoxLayout;
  header->addWidget(title_, 1);
  header->addWidget(copy);
  header->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 0, 0, 0);
  layout->addLayout(header);
  layout->addWidget(panes_, 1);

  connect(navigator_, &NavigatorView::NodeSelected, view_, &ServiceListView::ShowNode);
  connect(right->TypeBar(), &ServiceTypeBar::filterChosen, view_,
          &ServiceListView::SetServiceTypeFilter);
  connect(right->FilterBox(), &QLineEdit::textChanged, view_, &ServiceListView::SetNameFilter);
  connect(copy, &QPushButton::clicked, this, &SecondFilePanel::CopyRequested);
  connect(close, &QToolButton::clicked, this, &QWidget::close);
}

// The views go first: their models follow the second file's tree and list to the end.
SecondFilePanel::~SecondFilePanel() {
  // Members are destroyed only after this body runs, so second_ and list_ are still alive while
  // the views go.
  delete panes_;
}

bool SecondFilePanel::Open(const std::string& path, bool user_database) {
  std::string reason;
  // A failure with an empty reason shows nothing more here; a non-empty reason is shown as an
  // error.
  if (!OpenSecondFile(*second_, path, user_database, tmpl_, reason)) {
    if (!reason.empty()) {
      second_->Database().Messages().ShowMessage(reason, kAppTitle, MessageIcon::Error);
    }
    return false;
  }
  // Columns are set up for services before the list is filled with all of them.
  list_.BuildColumns(NodeKind::Service);
  list_.ShowAllServices();
  const QString name = QFileInfo(QString::fromStdString(path)).fileName();
  const std::string_view database = second_->DatabaseLabel();
  // For a path ending in ".bin" the database label is appended, e.g. "Second file (read-only):
  // a.bin — " followed by that label.
  title_->setText(tr("Second file (read-only): %1").arg(name) +
                  (LowerExtension(path) == "bin" ? " — " + CoreWord(database) : QString()));
  title_->setToolTip(QString::fromStdString(path));
  return true;
}

std::vector<int> SecondFilePanel::SlotsOf(const std::vector<int>& rows) const {
  std::vector<int> found;
  for (const int row : rows) {
    // A row with no service gives a negative slot and is skipped, so the result may be shorter
    // than `rows`.
    const int slot = list_.SlotOf(row);
    if (slot >= 0) found.push_back(slot);
  }
  return found;
}

std::vector<int> SecondFilePanel::ChosenSlots() const {
  std::vector<int> rows = view_->SelectedRows();
  // With nothing selected, every row of the list is taken, in order.
  if (rows.empty()) {
    for (int row = 0; row < list_.RowCount(); ++row)
      rows.push_back(row);
  }
  return SlotsOf(rows);
}

}  // namespace kestravin
