/*
 * Shows, in a dock, how the open document differs from a second file that is read into a document
 * of its own, grouped under satellite, transponder and service titles. Open reads the second file
 * and keeps it only when reading succeeds, then calls Refresh. Refresh compares the two, keeps the
 * result in diff_ and rebuilds every line of the tree from it. Each line carries a pointer into
 * diff_ and its kind as item data. OnClicked reads these back to signal which document item or
 * service row to show.
 */
#include "ui/differences_panel.hpp"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

#include "document/second_file.hpp"

namespace kestravin {
namespace {

// Item data roles hold the line's DiffEntry pointer and its DiffItemKind. Group titles carry
// neither, so a click on a title reads a null entry.
constexpr int kEntryRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;

// The number of differences in a group is its four lists added together; it is shown in the
// group's title.
int Count(const DiffGroup& group) {
  return static_cast<int>(group.added.size() + group.removed.size() + group.changed.size() +
                          group.moved.size());
}

}  // namespace

DifferencesPanel::DifferencesPanel(ChannelDatabase& document, Prompter& prompter, QWidget* parent)
    : QDockWidget(tr("Differences"), parent),
      document_(document),
      prompter_(prompter),
      source_(new QLabel),
      lines_(new QTreeWidget) {
  setObjectName("differencesPanel");
  // Closing the panel destroys it, and with it the second document and the comparison.
  setAttribute(Qt::WA_DeleteOnClose);
  lines_->setObjectName("differenceLines");
  lines_->setHeaderHidden(true);
  lines_->setRootIsDecorated(true);
  lines_->setUniformRowHeights(true);
  lines_->header()->setStretchLastSection(false);
  lines_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  source_->setWordWrap(true);
  auto* refresh = new QPushButton(tr("Refresh"));
  refresh->setObjectName("refreshDifferences");
  refresh->setToolTip(tr("Compare again (F5)"));
  auto* again = new QAction(tr("Refresh"), this);
  again->setShortcut(Qt::Key_F5);
  // With WindowShortcut, F5 works whenever the panel's window is active, not only while the tree
  // has focus.
  again->setShortcutContext(Qt::WindowShortcut);
  addAction(again);
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(source_);
  layout->addWidget(lines_, 1);
  layout->addWidget(refresh);
  setWidget(body);
  connect(refresh, &QPushButton::clicked, this, &DifferencesPanel::Refresh);
  connect(again, &QAction::triggered, this, &DifferencesPanel::Refresh);
  connect(lines_, &QTreeWidget::itemClicked, this, &DifferencesPanel::OnClicked);
  // Activation by Enter or a double click goes the same way as a click, so the keyboard can jump
  // to an item too.
  connect(lines_, &QTreeWidget::itemActivated, this, &DifferencesPanel::OnClicked);
}

DifferencesPanel::~DifferencesPanel() = default;

bool DifferencesPanel::Open(const std::string& path, bool user_database) {
  // The document is built in a local first, so a failed open leaves other_ and the shown
  // comparison as they were.
  auto other = std::make_unique<ChannelDocument>(prompter_);
  std::string reason;
  if (!OpenSecondFile(*other, path, user_database, document_.Template(), reason)) {
    // An empty reason shows no message.
    if (!reason.empty()) prompter_.ShowMessage(reason, kAppTitle, MessageIcon::Error);
    return false;
  }
  // Only a file ending in .bin, in any letter case, gets its database named, e.g. "Compared with
  // lineup.BIN (user database)".
  const bool image = QFileInfo(QString::fromStdString(path)).suffix().toLower() == "bin";
  other_ = std::move(other);
  const QString database =
      !image ? QString() : (user_database ? tr(" (user database)") : tr(" (default database)"));
  source_->setText(tr("Compared with %1%2: what the document has that it has not")
                       .arg(QFileInfo(QString::fromStdString(path)).fileName(), database));
  Refresh();
  return true;
}

void DifferencesPanel::Refresh() {
  if (!other_) return;
  // Each Refresh clears and rebuilds all items, so the pointers stored in the old items are never
  // read after diff_ is replaced.
  diff_ = CompareLineups(other_->Database(), document_);
  lines_->clear();
  const std::array<QString, 3> groups = {tr("Satellites (%1)").arg(Count(diff_.satellites)),
                                         tr("Transponders (%1)").arg(Count(diff_.transponders)),
                                         tr("Services (%1)").arg(Count(diff_.services))};
  std::array<QTreeWidgetItem*, 3> titles{};
  for (std::size_t k = 0; k < groups.size(); ++k) {
    titles[k] = new QTreeWidgetItem(lines_, {groups[k]});
    QFont bold = titles[k]->font(0);
    bold.setBold(true);
    titles[k]->setFont(0, bold);
  }
  for (const DiffLine& line : DiffLineList(diff_)) {
    // The kind is used as the index of its group title, so its values must run from 0 to 2 in the
    // order Satellites, Transponders, Services.
    auto* item = new QTreeWidgetItem(titles[static_cast<std::size_t>(line.kind)],
                                     {QString::fromStdString(line.text)});
    item->setData(0, kEntryRole, QVariant::fromValue(static_cast<const void*>(line.entry)));
    item->setData(0, kKindRole, static_cast<int>(line.kind));
  }
  lines_->expandAll();
}

void DifferencesPanel::OnClicked(QTreeWidgetItem* item) {
  const auto* entry = static_cast<const DiffEntry*>(item->data(0, kEntryRole).value<const void*>());
  if (entry == nullptr) return;
  if (static_cast<DiffItemKind>(item->data(0, kKindRole).toInt()) == DiffItemKind::Service) {
    // entry->at counts from 1; subtracting 1 gives the row counted from 0 that the signal carries.
    emit ServiceChosen(entry->at - 1);
  } else if (entry->item != kNoItem) {
    emit ItemChosen(entry->item);
  }
}

}  // namespace kestravin
