// The service list as a Qt table model: the list's columns and rows, each cell as the list
// formats it. Cells are computed when a view asks for them; the last row asked for is kept, as
// a view asks for the cells of a row one after the other.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

#include <functional>
#include <vector>

#include "listing/service_list.hpp"

class QMimeData;

namespace kestravin {

// A list has room for one listener: the model takes it while it lives.
class ServiceListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ServiceListModel(ServiceList& list, QObject* parent = nullptr);
  ~ServiceListModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  // Rename in place: with a renamer the name cells are editable and an edit goes to it; false
  // from it keeps the old name.
  using Renamer = std::function<bool(int row, const QString& name)>;
  void SetRenamer(Renamer renamer) { renamer_ = std::move(renamer); }
  // The column of "Service Name", or -1.
  int NameColumn() const;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // Rows travel in a drag as "1,4,5" (0-based) under this type; only the list takes them.
  static constexpr const char* kRowsMimeType = "application/x-kestravin-service-rows";
  // The rows of a second file's list, which the document copies rather than moves.
  static constexpr const char* kSecondFileRowsMimeType = "application/x-kestravin-second-file-rows";
  void SetDragType(const char* mime_type) { dragType_ = mime_type; }
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
  // The rows a drag of that type carries; empty for anything else.
  static std::vector<int> DraggedRows(const QMimeData* data, const char* type = kRowsMimeType);

  // The width in pixels the list gives a column, 0 for a column it does not have.
  int ColumnWidth(int column) const;

 private:
  void OnChange(const ServiceListChange& change);
  const QVector<QString>& CellsOf(int row) const;
  void Forget() const { cachedRow_ = -1; }

  ServiceList& list_;
  Renamer renamer_;
  const char* dragType_ = kRowsMimeType;
  mutable int cachedRow_ = -1;
  mutable QVector<QString> cachedCells_;
};

}  // namespace kestravin
