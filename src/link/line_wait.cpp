/*
 * Loops on ppoll over the line's descriptor and the cancel token's descriptor until one of them
 * signals or the deadline passes. It retries after interruption by a signal and checks the token's
 * flag on every pass.
 */
#include "link/line_wait.hpp"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "link/cancel_token.hpp"

namespace kestravin {
namespace {

constexpr auto kSlice = std::chrono::milliseconds(50);

timespec ToTimespec(std::chrono::nanoseconds left) {
  const auto secs = std::chrono::duration_cast<std::chrono::seconds>(left);
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(secs.count());
  ts.tv_nsec = static_cast<long>((left - secs).count());
  return ts;
}

}  // namespace

WaitResult WaitForFd(int fd, short events, const CancelToken* cancel,
                     std::chrono::steady_clock::time_point deadline) {
  const int cancelFd = cancel != nullptr ? cancel->Fd() : -1;
  for (;;) {
    if (cancel != nullptr && cancel->IsCancelled()) return WaitResult::Cancelled;
    const auto now = std::chrono::steady_clock::now();
    // With a real descriptor, a passed deadline still polls once with a zero wait, so a descriptor
    // that is already ready wins over the time-out.
    if (now >= deadline && fd < 0) return WaitResult::TimedOut;
    auto left = std::max<std::chrono::nanoseconds>(deadline - now, std::chrono::nanoseconds(0));
    // Without a cancel descriptor, ppoll cannot wake on a cancel, so it sleeps in slices and the
    // flag is checked again after each.
    if (cancel != nullptr && cancelFd < 0) left = std::min<std::chrono::nanoseconds>(left, kSlice);
    // poll ignores entries whose descriptor is negative, so -1 for either one is simply never
    // reported.
    pollfd fds[2] = {{fd, events, 0}, {cancelFd, POLLIN, 0}};
    const timespec ts = ToTimespec(left);
    const int n = ::ppoll(fds, 2, &ts, nullptr);
    if (n < 0) {
      if (errno == EINTR) continue;
      return WaitResult::Error;
    }
    if (fds[1].revents != 0) return WaitResult::Cancelled;
    // A hung-up terminal also reads as readable (and then reads nothing): look at the hang-up
    // first, or the wait would turn into a spin.
    if (fd >= 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      return WaitResult::HungUp;
    }
    if (fd >= 0 && (fds[0].revents & events) != 0) return WaitResult::Ready;
    // A slice that ran out before the deadline returns 0 here and loops for another pass.
    if (n == 0 && std::chrono::steady_clock::now() >= deadline) return WaitResult::TimedOut;
  }
}

}  // namespace kestravin
