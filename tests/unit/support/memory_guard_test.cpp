/*
 * Checks that RunGuardingMemory turns a failed allocation into exit status 1 and writes "Out of
 * memory" to the given stream. Otherwise it passes the callable's own result through and writes
 * nothing.
 */
#include "support/memory_guard.hpp"

#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace kestravin {
namespace {

TEST(MemoryGuard, AFailedAllocationEndsWithAMessageAndStatusOne) {
  std::ostringstream err;
  EXPECT_EQ(RunGuardingMemory([]() -> int { throw std::bad_alloc(); }, err), 1);
  EXPECT_EQ(err.str(), "Out of memory\n");

  std::ostringstream too_long;
  const auto huge = [] {
    std::vector<std::uint64_t> v;
    // Asking for more than max_size makes resize throw std::length_error rather than
    // std::bad_alloc, and the guard must report that the same way.
    v.resize(v.max_size() + 1);
    return 0;
  };
  EXPECT_EQ(RunGuardingMemory(huge, too_long), 1);
  EXPECT_EQ(too_long.str(), "Out of memory\n");

  std::ostringstream quiet;
  // A normal return such as 130 comes back unchanged, and the stream stays empty.
  EXPECT_EQ(RunGuardingMemory([] { return 130; }, quiet), 130);
  EXPECT_EQ(quiet.str(), "");
}

}  // namespace
}  // namespace kestravin
