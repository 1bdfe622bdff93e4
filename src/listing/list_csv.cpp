/*
 * Turns a service list into CSV text: the column headers as the first record, then each row's
 * cells, padded with empty fields to the header's length.
 */
#include "listing/list_csv.hpp"

#include "support/csv.hpp"

namespace kestravin {

std::string ServiceListCsv(const ServiceList& list) {
  std::vector<std::string> header;
  for (const ListColumn& column : list.Columns())
    header.push_back(column.header);
  std::string out;
  AppendCsvRecord(out, header);
  for (int row = 0; row < list.RowCount(); ++row) {
    std::vector<std::string> cells = list.Cells(row);
    if (cells.size() < header.size()) cells.resize(header.size());
    AppendCsvRecord(out, cells);
  }
  return out;
}

}  // namespace kestravin
