// The programs' last word on memory: a buffer that cannot be had ends the program with a
// message and status 1, never with an abort.
#pragma once

#include <functional>
#include <ostream>

namespace kestravin {

inline constexpr int kOutOfMemoryStatus = 1;

// Runs `program` and returns its status; an allocation that failed anywhere below it prints
// "Out of memory" on `err` and gives kOutOfMemoryStatus.
int RunGuardingMemory(const std::function<int()>& program, std::ostream& err);

}  // namespace kestravin
