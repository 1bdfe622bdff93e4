// Sizes taken from a file can ask for more memory than there is; such a buffer is a failure
// the caller reports, never an exception that leaves the core.
#pragma once

#include <cstddef>
#include <new>
#include <stdexcept>
#include <vector>

namespace kestravin {

template <typename T>
bool TryAssign(std::vector<T>& buffer, std::size_t n, const T& fill) {
  try {
    buffer.assign(n, fill);
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  buffer.clear();
  return false;
}

}  // namespace kestravin
