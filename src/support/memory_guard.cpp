#include "support/memory_guard.hpp"

#include <new>
#include <stdexcept>

namespace kestravin {

int RunGuardingMemory(const std::function<int()>& program, std::ostream& err) {
  try {
    return program();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
    // A vector asked for more elements than it can ever hold: the same failure.
  }
  err << "Out of memory\n" << std::flush;
  return kOutOfMemoryStatus;
}

}  // namespace kestravin
