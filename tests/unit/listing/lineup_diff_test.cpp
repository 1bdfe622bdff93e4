#include <gtest/gtest.h>

#include <vector>

#include "listing/lineup_diff.hpp"

namespace kestravin {
namespace {

// Old rows of the common services in the new order; the positions that moved.
TEST(MovedPositions, AreTheFewestThatLeaveTheRestInOrder) {
  struct Case {
    std::vector<int> old_rows;
    std::vector<int> moved;
  };
  const std::vector<Case> cases = {
      {{}, {}},
      {{0, 1, 2, 3}, {}},
      {{3, 0, 1, 2}, {0}},              // the last one taken to the front
      {{1, 2, 3, 0}, {3}},              // the first one taken to the end
      {{0, 3, 1, 2, 4}, {1}},           // one taken forward over two
      {{2, 3, 0, 1}, {0, 1}},           // two pairs exchanged: one pair moved
      {{4, 3, 2, 1, 0}, {0, 1, 2, 3}},  // reversed: all but one
      {{0, 5, 6, 1, 2, 3}, {1, 2}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MovedPositions(c.old_rows), c.moved);
}

TEST(OrbitText, ReadsEastAndWest) {
  EXPECT_EQ(OrbitText(192), "19.2E");
  EXPECT_EQ(OrbitText(3560), "4.0W");
  EXPECT_EQ(OrbitText(0), "0.0E");
  EXPECT_EQ(OrbitText(1800), "180.0E");
}

}  // namespace
}  // namespace kestravin
