// A small channel database with the service list over it, and views of what the rows show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "listing/service_list.hpp"
#include "support/database_fixture.hpp"

namespace kestravin::testing {

// A database and the service list over it, with views of what the rows show.
struct Listed {
  explicit Listed(const std::vector<SatelliteSpec>& lineup = SmallLineup()) : t(lineup) {}

  ItemId AllServices() const { return t.db.Navigator().FindRoot(TreeItemKind::AllServicesRoot); }
  ItemId Satellite(int n) const {
    return t.db.Navigator().NthChild(t.db.Navigator().FindRoot(TreeItemKind::SatelliteRoot), n);
  }
  ItemId Tp(int sat, int n) const { return t.db.Navigator().NthChild(Satellite(sat), n); }

  // Column c of every row.
  std::vector<std::string> Column(std::size_t c) const {
    std::vector<std::string> out;
    for (int r = 0; r < list.RowCount(); ++r) {
      const std::vector<std::string> cells = list.Cells(r);
      out.push_back(c < cells.size() ? cells[c] : "<none>");
    }
    return out;
  }
  std::vector<std::int32_t> Positions() const {
    std::vector<std::int32_t> out;
    for (const ServiceRow& row : list.Rows())
      out.push_back(row.ref.position);
    return out;
  }
  std::vector<int> Slots() const {
    std::vector<int> out;
    for (int r = 0; r < list.RowCount(); ++r)
      out.push_back(list.SlotOf(r));
    return out;
  }
  std::vector<std::string> Headers() const {
    std::vector<std::string> out;
    for (const ListColumn& c : list.Columns())
      out.push_back(c.header);
    return out;
  }

  TestDatabase t;
  ServiceList list{t.db};
};

}  // namespace kestravin::testing
