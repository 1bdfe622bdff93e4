// The Cancel of a transfer: set from another thread or a signal handler, seen by the worker at
// every wait. Its descriptor becomes readable once set, so a wait on the line wakes at once.
#pragma once

#include <atomic>
#include <chrono>

namespace kestravin {

class CancelToken {
 public:
  CancelToken();
  ~CancelToken();
  CancelToken(const CancelToken&) = delete;
  CancelToken& operator=(const CancelToken&) = delete;

  // Safe to call from a signal handler.
  void Cancel() noexcept;
  bool IsCancelled() const noexcept { return cancelled_.load(std::memory_order_acquire); }
  // Readable once cancelled; -1 when no descriptor could be made (waits then wake in slices).
  int Fd() const noexcept { return fd_; }

  // Sleeps for `duration`; false, at once, when cancelled before or during the sleep.
  bool SleepFor(std::chrono::microseconds duration) const;

 private:
  std::atomic<bool> cancelled_{false};
  int fd_ = -1;
};

}  // namespace kestravin
