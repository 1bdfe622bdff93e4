#include "editing/service_copy.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/listed_database.hpp"

namespace kestravin {
namespace {

using ::testing::ElementsAre;
using testing::Listed;
using testing::SatelliteSpec;
using testing::ServiceSpec;
using testing::TestDatabase;

// Astra's first TP holds A1..A3 numbered 0, 1, 2 and its second A4 numbered 9: a gap at 3-8.
std::vector<SatelliteSpec> Document() {
  ServiceSpec a1{"A1", 1, 1, 100, 101};
  a1.order = 0;
  ServiceSpec a2{"A2", 1, 2, 200, 201};
  a2.order = 1;
  ServiceSpec a3{"A3", 1, 3, 300, 301};
  a3.order = 2;
  ServiceSpec a4{"A4", 1, 4, 400, 401};
  a4.order = 9;
  return {{"Astra", 192, {{11000, 0, 27500, {a1, a2, a3}}, {12000, 1, 27500, {a4}}}}};
}

// The friend's list: A2 again, N1 on a TP the document has, N2 and N3 on one it lacks.
std::vector<SatelliteSpec> Friend() {
  return {{"Astra 1",
           192,
           {{11001, 0, 27500, {{"A2", 1, 2, 200, 201}, {"N1", 1, 11, 110, 111}}},
            {12500, 0, 27500, {{"N2", 1, 12, 120, 121}, {"N3", 0, 13, 0, 131}}}}}};
}

struct ServiceCopyTest : ::testing::Test, Listed {
  ServiceCopyTest() : Listed(Document()) {
    list.BuildColumns(NodeKind::Service);
    Show(Tp(0, 0));  // "All Services" would close the gap
  }
  // The slots of the friend's services, in its own order.
  std::vector<int> FriendSlots() {
    std::vector<int> slots;
    for (const int slot : source.db.AllServicesByOrder())
      if (slot >= 0) slots.push_back(slot);
    return slots;
  }
  std::vector<int> Numbers() const {
    std::vector<int> out;
    for (int r = 0; r < list.RowCount(); ++r)
      out.push_back(*t.db.OrderOf(NodeKind::Service, list.SlotOf(r)));
    return out;
  }
  void Show(ItemId node) {
    t.db.Navigator().Select(node);
    list.FillServiceList(node);
  }

  TestDatabase source{Friend()};
};

// Dropped before A2 (number 1): the block takes 1-3 and only the run up to the gap moves up.
TEST_F(ServiceCopyTest, ABlockDroppedOnARowTakesItsNumbersAndMovesOnlyTheRunAfterIt) {
  const ServiceCopyResult result = CopyServicesBefore(t.db, list, source.db, FriendSlots(), 1);
  EXPECT_EQ(ServiceCopySummary(result),
            "copied 3, already here 1; added 0 satellites, 1 transponders");
  list.Refill();
  // Each TP lists its services in number order, the copies where they belong.
  EXPECT_THAT(Column(1), ElementsAre("A1", "N1", "A2", "A3"));
  EXPECT_THAT(Numbers(), ElementsAre(0, 1, 4, 5));
  Show(Satellite(0));
  EXPECT_THAT(Column(1), ElementsAre("A1", "N1", "N2", "N3", "A2", "A3", "A4"));
  EXPECT_THAT(Numbers(), ElementsAre(0, 1, 2, 3, 4, 5, 9));
  Show(Tp(0, 2));
  EXPECT_THAT(Column(1), ElementsAre("N2", "N3"));

  EXPECT_EQ(t.db.History().Steps(), 1u);
  t.db.History().Undo(t.db);
  Show(Satellite(0));
  EXPECT_THAT(Column(1), ElementsAre("A1", "A2", "A3", "A4"));
  EXPECT_THAT(Numbers(), ElementsAre(0, 1, 2, 9));
}

// Past the last row, or with no row to take a number from, the copies follow the last service.
TEST_F(ServiceCopyTest, ABlockDroppedBelowTheLastRowFollowsTheLastService) {
  CopyServicesBefore(t.db, list, source.db, FriendSlots(), list.RowCount());
  Show(Satellite(0));
  EXPECT_THAT(Column(1), ElementsAre("A1", "A2", "A3", "A4", "N1", "N2", "N3"));
  EXPECT_THAT(Numbers(), ElementsAre(0, 1, 2, 9, 10, 11, 12));
}

// Dropped on a TP, the copies go to that TP whatever their own, after its last service.
TEST_F(ServiceCopyTest, ServicesDroppedOnATpJoinItsEnd) {
  const ServiceCopyResult result = CopyServices(t.db, source.db, FriendSlots(), Tp(0, 1));
  EXPECT_EQ(ServiceCopySummary(result),
            "copied 3, already here 1; added 0 satellites, 0 transponders");
  Show(Tp(0, 1));
  EXPECT_THAT(Column(1), ElementsAre("A4", "N1", "N2", "N3"));
}

}  // namespace
}  // namespace kestravin
