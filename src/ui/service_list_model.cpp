/*
 * Presents a ServiceList as a Qt table. Rows and columns come from the list, and each row's cells
 * are formatted on demand and cached for the last row read. The list's change events become Qt's
 * reset, insert and data-changed signals. The model registers itself as the list's listener and
 * clears that on destruction. Drags carry sorted row numbers as comma-separated text under the
 * model's drag type, and DraggedRows reads them back. The name cell is editable only while a
 * renamer is set.
 */
#include "ui/service_list_model.hpp"

#include <QMimeData>

#include <algorithm>

#include "listing/cell_format.hpp"
#include "ui/core_text.hpp"

namespace kestravin {
namespace {

// An int, the form item delegates and header views of Qt 6.4 read.
constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;

}  // namespace

ServiceListModel::ServiceListModel(ServiceList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {
  // The listener captures `this`, so the destructor must clear it.
  list_.SetListener([this](const ServiceListChange& change) { OnChange(change); });
}

ServiceListModel::~ServiceListModel() {
  // Cleared so the list cannot call back into a destroyed model.
  list_.SetListener({});
}

Qt::ItemFlags ServiceListModel::flags(const QModelIndex& index) const {
  const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  // The invalid index is the space outside the rows, which accepts drops.
  if (!index.isValid()) return flags | Qt::ItemIsDropEnabled;
  // With no "Service Name" column NameColumn is -1, and no cell is editable.
  const bool editable = renamer_ && index.column() == NameColumn();
  return flags | Qt::ItemIsDragEnabled | (editable ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

QStringList ServiceListModel::mimeTypes() const {
  return {kRowsMimeType, kSecondFileRowsMimeType};
}

QMimeData* ServiceListModel::mimeData(const QModelIndexList& indexes) const {
  std::vector<int> rows;
  for (const QModelIndex& index : indexes)
    rows.push_back(index.row());
  // Qt passes one index per selected cell, so a row appears once per column; sorting and removing
  // duplicates leave each row once, e.g. 3,1,3 becomes "1,3".
  std::ranges::sort(rows);
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  QStringList text;
  for (int row : rows)
    text << QString::number(row);
  auto* data = new QMimeData;
  // Written under dragType_, so drop targets can tell which list the rows came from.
  data->setData(dragType_, text.join(',').toLatin1());
  return data;
}

std::vector<int> ServiceListModel::DraggedRows(const QMimeData* data, const char* type) {
  if (data == nullptr || !data->hasFormat(type)) return {};
  std::vector<int> rows;
  // Any part that is not a number voids the whole payload, e.g. "2,x" gives no rows; an empty
  // payload splits into one empty part, which also fails.
  for (const QByteArray& part : data->data(type).split(',')) {
    bool ok = false;
    const int row = part.toInt(&ok);
    if (!ok) return {};
    rows.push_back(row);
  }
  return rows;
}

int ServiceListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : list_.RowCount();
}

int ServiceListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(list_.Columns().size());
}

QVariant ServiceListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  if (role == Qt::TextAlignmentRole) return kLeft;
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  const QVector<QString>& cells = CellsOf(index.row());
  // A field that could not be read takes no cell, so a row may have fewer cells than columns.
  return index.column() < cells.size() ? cells[index.column()] : QString();
}

bool ServiceListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !renamer_ || index.column() != NameColumn()) return false;
  // An unchanged name returns false without calling the renamer, so ending an edit without changes
  // does nothing.
  if (value.toString() == data(index, Qt::EditRole).toString()) return false;
  return renamer_(index.row(), value.toString());
}

int ServiceListModel::NameColumn() const {
  const auto& columns = list_.Columns();
  for (std::size_t c = 0; c < columns.size(); ++c) {
    // Matched on the header's untranslated text, not the shown word.
    if (columns[c].header == "Service Name") return static_cast<int>(c);
  }
  return -1;
}

QVariant ServiceListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && section >= 0 && section < columnCount()) {
    if (role == Qt::DisplayRole)
      return CoreWord(list_.Columns()[static_cast<std::size_t>(section)].header);
    if (role == Qt::TextAlignmentRole) return kLeft;
  }
  return QAbstractTableModel::headerData(section, orientation, role);
}

int ServiceListModel::ColumnWidth(int column) const {
  // An out-of-range column has width 0.
  if (column < 0 || column >= columnCount()) return 0;
  return list_.Columns()[static_cast<std::size_t>(column)].width;
}

void ServiceListModel::OnChange(const ServiceListChange& change) {
  Forget();
  // Each begin call below is closed only by its matching later event, so an About event must be
  // followed by its completion before any other change.
  switch (change.event) {
    case ServiceListEvent::AboutToReset:
      beginResetModel();
      break;
    case ServiceListEvent::Reset:
      endResetModel();
      break;
    case ServiceListEvent::Changed:
      // Covers rows first through last across all columns, reporting only the display role.
      emit dataChanged(index(change.first, 0), index(change.last, columnCount() - 1),
                       {Qt::DisplayRole});
      break;
    case ServiceListEvent::AboutToAppend:
      beginInsertRows({}, change.first, change.last);
      break;
    case ServiceListEvent::Appended:
      endInsertRows();
      break;
  }
}

const QVector<QString>& ServiceListModel::CellsOf(int row) const {
  // Only one row is cached, so repeated calls for the same row, one per cell, reuse its formatted
  // cells.
  if (row == cachedRow_) return cachedCells_;
  cachedCells_.clear();
  const std::vector<ListColumn>& columns = list_.Columns();
  for (const std::string& cell : list_.Cells(row)) {
    // A cell's column is the number of cells already added, e.g. the third cell is column 2.
    const std::size_t column = static_cast<std::size_t>(cachedCells_.size());
    const bool word = column < columns.size() && ShowsChoiceWord(columns[column].pos);
    // Choice columns show their value through CoreWord; others show the text as it is.
    cachedCells_.append(word ? CoreWord(cell) : QString::fromStdString(cell));
  }
  cachedRow_ = row;
  return cachedCells_;
}

}  // namespace kestravin
