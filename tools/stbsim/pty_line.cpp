/*
 * Serves the receiver's side of a pseudo-terminal through three descriptors: the master, which
 * carries all reads and writes; the slave, which the process keeps open itself; and an inotify
 * watch on the device path that reports when the PC closes it. Open must succeed before any other
 * call. Close can be called any number of times, because CloseFd leaves each descriptor at -1, and
 * the destructor calls it too.
 */
#include "pty_line.hpp"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kestravin::stbsim {
namespace {

// Reads errno, so it must be called right after the call that failed and before any other call can
// change errno.
std::string Failed(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// Resetting to -1 makes a second close of the same descriptor a no-op.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

PtyLine::~PtyLine() {
  Close();
}

bool PtyLine::Open(std::string& why) {
  // Non-blocking, so Read and Write return at once and the caller waits in poll instead.
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master_ < 0) {
    why = Failed("posix_openpt");
    return false;
  }
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    why = Failed("grantpt/unlockpt");
    Close();
    return false;
  }
  char name[128];
  if (::ptsname_r(master_, name, sizeof name) != 0) {
    why = Failed("ptsname");
    Close();
    return false;
  }
  path_ = name;
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (slave_ < 0) {
    why = Failed("open of the terminal device");
    Close();
    return false;
  }
  // Raw from the start: the terminal itself must neither echo nor translate.
  termios tio{};
  ::tcgetattr(slave_, &tio);
  ::cfmakeraw(&tio);
  ::tcsetattr(slave_, TCSANOW, &tio);
  // A watch that cannot be set up is not an error: watch_ stays at -1, Open still succeeds, and
  // TakeCloses then always answers false.
  watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch_ >= 0 && ::inotify_add_watch(watch_, name, IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
    CloseFd(watch_);
  }
  return true;
}

void PtyLine::Close() {
  CloseFd(watch_);
  CloseFd(slave_);
  CloseFd(master_);
}

long PtyLine::Read(std::span<std::uint8_t> into) {
  const ssize_t n = ::read(master_, into.data(), into.size());
  if (n >= 0) return n;
  // EAGAIN and EINTR turn into 0, so the caller simply tries again at its next wakeup; only other
  // errors reach it as -1.
  return errno == EAGAIN || errno == EINTR ? 0 : -1;
}

long PtyLine::Write(std::span<const std::uint8_t> bytes) {
  const ssize_t n = ::write(master_, bytes.data(), bytes.size());
  if (n >= 0) return n;
  return errno == EAGAIN || errno == EINTR ? 0 : -1;
}

bool PtyLine::TakeCloses() {
  if (watch_ < 0) return false;
  bool closed = false;
  alignas(inotify_event) char buffer[4096];
  // Drains every pending event until the non-blocking read returns nothing. Any number of close
  // events collapses into one true.
  for (;;) {
    const ssize_t n = ::read(watch_, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
      inotify_event event;
      std::memcpy(&event, buffer + at, sizeof event);
      if ((event.mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)) != 0) closed = true;
      // Each event is followed by event.len bytes of name, so the next event starts past both.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
    }
  }
  return closed;
}

// TIOCNXCL lifts an exclusive claim the PC may have set, so its next open is not refused. TCIFLUSH
// on the slave drops the bytes written to the master that the PC never read.
void PtyLine::ForgetPeer() {
  ::ioctl(slave_, TIOCNXCL);
  ::tcflush(slave_, TCIFLUSH);
}

std::size_t PtyLine::Unread() const {
  int count = 0;
  // FIONREAD on the slave counts bytes that are still waiting for the PC's side to read; a failing
  // ioctl reads as 0, as if all had been taken.
  if (::ioctl(slave_, FIONREAD, &count) != 0 || count < 0) return 0;
  return static_cast<std::size_t>(count);
}

}  // namespace kestravin::stbsim
