/*
 * Pairs an atomic flag with a non-blocking eventfd: Cancel sets the flag and then bumps the
 * counter, so any wait that polls the descriptor wakes.
 */
#include "link/cancel_token.hpp"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "link/line_wait.hpp"

namespace kestravin {

CancelToken::CancelToken() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

CancelToken::~CancelToken() {
  if (fd_ >= 0) ::close(fd_);
}

void CancelToken::Cancel() noexcept {
  // The flag is stored before the write, so a waiter woken by the descriptor reads it as set.
  cancelled_.store(true, std::memory_order_release);
  if (fd_ < 0) return;
  const std::uint64_t one = 1;
  // The counter is never read back, so the descriptor stays readable.
  [[maybe_unused]] const ssize_t n = ::write(fd_, &one, sizeof one);
}

bool CancelToken::SleepFor(std::chrono::microseconds duration) const {
  const auto deadline = std::chrono::steady_clock::now() + duration;
  while (!IsCancelled()) {
    // After a timeout the flag is read again, because a Cancel may land just then.
    if (WaitForFd(-1, 0, this, deadline) == WaitResult::TimedOut) return !IsCancelled();
  }
  return false;
}

}  // namespace kestravin
