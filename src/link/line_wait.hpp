// One bounded wait on a descriptor of the line, woken early by a cancel.
#pragma once

#include <chrono>

namespace kestravin {

class CancelToken;

enum class WaitResult { Ready, TimedOut, Cancelled, HungUp, Error };

// Waits until `fd` shows one of `events` (poll flags), the deadline passes or `cancel` is set.
// With fd -1 it only waits for the deadline or the cancel. Never spins: the wait sleeps in
// ppoll, in slices of at most 50 ms when the cancel token has no descriptor.
WaitResult WaitForFd(int fd, short events, const CancelToken* cancel,
                     std::chrono::steady_clock::time_point deadline);

}  // namespace kestravin
