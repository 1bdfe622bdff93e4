/*
 * Serves a ReceiverMonitor over a PtyLine until the session ends. RunSimulator blocks SIGTERM,
 * SIGINT and SIGHUP into a signalfd, opens the terminal and prints its path. Session::Run then
 * polls the master, the signal descriptor and the close watch. Bytes read pass the rx_ pacer into
 * Absorb, which records them and feeds the monitor. The monitor's answers queue in pending_ and
 * leave through the tx_ pacer. The exit sequence, a reboot, an injected hangup and a signal all
 * end with status 0; a line or poll failure ends with status 1.
 */
#include "simulator.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "line_pacer.hpp"
#include "pty_line.hpp"

namespace kestravin::stbsim {
namespace {

using Clock = LinePacer::Clock;

// A paced line is served in batches: wake a little after the next byte's time, not at it.
constexpr auto kBatch = std::chrono::milliseconds(1);
// How long a reboot waits for the PC to take the echo before the line goes.
constexpr auto kRebootLinger = std::chrono::seconds(2);
constexpr std::size_t kReadChunk = 4096;

// The signals are blocked before the signalfd is made, so they wait there instead of taking their
// default action. If either step fails, the result is -1.
int SignalFd() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  if (sigprocmask(SIG_BLOCK, &set, nullptr) != 0) return -1;
  return signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}

// A time already past gives a zero wait, e.g. 1.5 s ahead gives {1, 500000000}.
timespec Until(Clock::time_point when, Clock::time_point now) {
  const auto wait = std::max(when - now, Clock::duration::zero());
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
  return timespec{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

class Session {
 public:
  Session(ReceiverMonitor& monitor, PtyLine& line, const SimulatorOptions& options)
      : monitor_(monitor), line_(line), options_(options), rx_(options.baud), tx_(options.baud) {}

  int Run(int signals);

 private:
  enum class Ending { kNone, kExit, kReboot, kHangUp, kSignal, kLineError };

  void Absorb(std::span<const std::uint8_t> bytes);
  bool ReadPaced(Clock::time_point now);
  bool WritePaced(Clock::time_point now);
  void PeerClosed();
  void Linger();

  ReceiverMonitor& monitor_;
  PtyLine& line_;
  SimulatorOptions options_;
  LinePacer rx_;
  LinePacer tx_;
  // Bytes before sent_ have already been written; the queue is cleared only when all of it is out,
  // so sent_ stays an index into it.
  std::vector<std::uint8_t> pending_;
  std::size_t sent_ = 0;
  Ending ending_ = Ending::kNone;
};

void Session::Absorb(std::span<const std::uint8_t> bytes) {
  if (options_.record != nullptr) options_.record->Record(LineDirection::ToReceiver, bytes);
  std::vector<std::uint8_t> out;
  switch (monitor_.Receive(bytes, out)) {
    case MonitorEvent::kNone:
      break;
    case MonitorEvent::kExit:
      ending_ = Ending::kExit;
      break;
    case MonitorEvent::kReboot:
      ending_ = Ending::kReboot;
      break;
    case MonitorEvent::kHangUp:
      ending_ = Ending::kHangUp;
      // A hangup also drops whatever the monitor answered to these bytes.
      return;  // nothing more goes out
  }
  pending_.insert(pending_.end(), out.begin(), out.end());
}

bool Session::ReadPaced(Clock::time_point now) {
  std::array<std::uint8_t, kReadChunk> buffer;
  // The read is held to what the pacer allows now; an allowance of 0 reads nothing and is not an
  // error.
  const std::size_t room = std::min(rx_.Allowance(now), buffer.size());
  if (room == 0) return true;
  const long n = line_.Read(std::span<std::uint8_t>(buffer.data(), room));
  if (n < 0) return false;
  rx_.Consume(static_cast<std::size_t>(n), now);
  if (n > 0) Absorb(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)));
  return true;
}

bool Session::WritePaced(Clock::time_point now) {
  const std::size_t room = std::min(tx_.Allowance(now), pending_.size() - sent_);
  if (room == 0) return true;
  const long n = line_.Write(std::span<const std::uint8_t>(pending_.data() + sent_, room));
  if (n < 0) return false;
  // Only the n bytes actually written are recorded, which may be fewer than room.
  if (options_.record != nullptr) {
    options_.record->Record(LineDirection::FromReceiver,
                            std::span(pending_).subspan(sent_, static_cast<std::size_t>(n)));
  }
  tx_.Consume(static_cast<std::size_t>(n), now);
  sent_ += static_cast<std::size_t>(n);
  if (sent_ == pending_.size()) {
    pending_.clear();
    sent_ = 0;
  }
  return true;
}

// The PC let go of the line: whatever it sent before closing still counts (the exit
// sequence comes just before a close), then the monitor starts afresh.
void Session::PeerClosed() {
  std::array<std::uint8_t, kReadChunk> buffer;
  // Reads the rest without pacing, until the line is empty or the bytes end the session.
  for (long n; ending_ == Ending::kNone && (n = line_.Read(buffer)) > 0;) {
    Absorb(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)));
  }
  // An ending found here is left for Run, which handles it like one found in the loop.
  if (ending_ != Ending::kNone) return;
  monitor_.LineClosed();
  pending_.clear();
  sent_ = 0;
  line_.ForgetPeer();
}

// After the reboot echo: let it reach the PC before the line goes.
void Session::Linger() {
  const auto deadline = Clock::now() + kRebootLinger;
  for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
    // The reply is written out first. Lingering then stops early if the PC closed the line, or
    // once the PC has read everything; otherwise it sleeps and looks again, for at most two
    // seconds.
    if (sent_ < pending_.size()) {
      if (!WritePaced(now)) return;
    } else if (line_.TakeCloses()) {
      line_.ForgetPeer();
      return;
    } else if (line_.Unread() == 0) {
      return;
    }
    // Sleeps until the tx pacer's next slot plus the batch margin, but never past the deadline.
    const timespec pause = Until(std::min(deadline, std::max(tx_.NextSlot(), now) + kBatch), now);
    ::nanosleep(&pause, nullptr);
  }
}

int Session::Run(int signals) {
  // Reboot and exit stay in the loop so that --keep-running or a silent monitor can reset and go
  // on. Every other ending leaves the loop.
  while (ending_ == Ending::kNone || ending_ == Ending::kReboot || ending_ == Ending::kExit) {
    if (ending_ != Ending::kNone) {
      if (ending_ == Ending::kReboot) Linger();
      // A receiver that never starts up again keeps the line until the PC lets go.
      if (!options_.keepRunning && !monitor_.Silent()) break;
      // Back at the monitor's prompt, as a receiver that restarted.
      monitor_.LineClosed();
      pending_.clear();
      sent_ = 0;
      ending_ = Ending::kNone;
    }
    const auto now = Clock::now();
    const bool rxReady = rx_.Allowance(now) > 0;
    const bool txWaiting = sent_ < pending_.size();
    const bool txReady = txWaiting && tx_.Allowance(now) > 0;

    std::array<pollfd, 3> fds{
        {{line_.MasterFd(), 0, 0}, {signals, POLLIN, 0}, {line_.WatchFd(), POLLIN, 0}}};
    if (rxReady) fds[0].events |= POLLIN;
    if (txReady) fds[0].events |= POLLOUT;
    // A paced line waits for its clock; otherwise only the terminal wakes it.
    std::optional<Clock::time_point> wake;
    if (!rxReady) wake = rx_.NextSlot() + kBatch;
    if (txWaiting && !txReady)
      wake = std::min(wake.value_or(Clock::time_point::max()), tx_.NextSlot() + kBatch);
    timespec timeout{};
    if (wake) timeout = Until(*wake, now);
    // With no wake time, because the line is unpaced or nothing is pending, ppoll blocks until a
    // descriptor is ready.
    const int ready = ::ppoll(fds.data(), fds.size(), wake ? &timeout : nullptr, nullptr);
    if (ready < 0 && errno != EINTR) return 1;
    // A timeout or an interrupted poll just goes around again to recompute the pacing.
    if (ready <= 0) continue;

    // A pending signal ends the session before any ready data is handled.
    if ((fds[1].revents & POLLIN) != 0) {
      ending_ = Ending::kSignal;
      break;
    }
    const auto later = Clock::now();
    if ((fds[0].revents & POLLIN) != 0 && !ReadPaced(later)) ending_ = Ending::kLineError;
    // When a read has just set an ending, the write is skipped here, so a reboot's echo goes out
    // in Linger.
    if (ending_ == Ending::kNone && (fds[0].revents & POLLOUT) != 0 && !WritePaced(later)) {
      ending_ = Ending::kLineError;
    }
    // Closes are handled after the I/O, so bytes read in the same wakeup are absorbed first.
    if ((fds[2].revents & POLLIN) != 0 && line_.TakeCloses()) PeerClosed();
  }
  switch (ending_) {
    case Ending::kExit:
      std::fputs("kestravin-stbsim: exit sequence received, session ended\n", stderr);
      return 0;
    case Ending::kReboot:
      std::fputs("kestravin-stbsim: rebooted\n", stderr);
      return 0;
    case Ending::kHangUp:
      std::fputs("kestravin-stbsim: hung up in the middle of a transfer (injected)\n", stderr);
      return 0;
    case Ending::kSignal:
      return 0;
    case Ending::kLineError:
    case Ending::kNone:
      break;
  }
  // A line error, and the kNone case, both fall through to status 1.
  std::fputs("kestravin-stbsim: the line failed\n", stderr);
  return 1;
}

}  // namespace

int RunSimulator(ReceiverMonitor& monitor, const SimulatorOptions& options) {
  const int signals = SignalFd();
  if (signals < 0) {
    std::perror("kestravin-stbsim: signalfd");
    return 1;
  }
  PtyLine line;
  std::string why;
  if (!line.Open(why)) {
    std::fprintf(stderr, "kestravin-stbsim: cannot open a pseudo-terminal: %s\n", why.c_str());
    ::close(signals);
    return 1;
  }
  // The path goes out on the first line of stdout and is flushed at once, so a process reading the
  // pipe gets it before the session starts.
  std::printf("%s\n", line.DevicePath().c_str());
  std::fflush(stdout);
  Session session(monitor, line, options);
  const int status = session.Run(signals);
  line.Close();
  ::close(signals);
  return status;
}

}  // namespace kestravin::stbsim
