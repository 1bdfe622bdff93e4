#include "link/com_port.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "link/cancel_token.hpp"
#include "link/line_log.hpp"
#include "link/line_wait.hpp"

namespace kestravin {
namespace {

bool BaudConstant(int baud, speed_t& out) {
  struct Rate {
    int baud;
    speed_t constant;
  };
  static constexpr Rate kRates[] = {
      {110, B110},       {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},
      {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
      {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
  };
  for (const Rate& r : kRates) {
    if (r.baud == baud) {
      out = r.constant;
      return true;
    }
  }
  return false;
}

// Raw bytes, 8 data bits, even parity checked on input (a bad byte reads as 0), one stop
// bit, no flow control of any kind, modem lines ignored.
bool ApplyLineSettings(int fd, int baud) {
  speed_t speed{};
  if (!BaudConstant(baud, speed)) return false;
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) return false;
  ::cfmakeraw(&tio);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARODD | CRTSCTS | HUPCL);
  tio.c_cflag |= CS8 | PARENB | CREAD | CLOCAL;
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | IGNPAR | PARMRK);
  tio.c_iflag |= INPCK;
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0) return false;
  if (::tcsetattr(fd, TCSANOW, &tio) == 0) return true;
  // A pseudo-terminal (the simulated receiver) has no parity bit and refuses one; a UART
  // never takes this way.
  tio.c_cflag &= ~static_cast<tcflag_t>(PARENB);
  tio.c_iflag &= ~static_cast<tcflag_t>(INPCK);
  return ::tcsetattr(fd, TCSANOW, &tio) == 0;
}

// DTR and RTS inactive. A pseudo-terminal has no modem lines; that is not a failure.
void DropModemLines(int fd) {
  int lines = TIOCM_DTR | TIOCM_RTS;
  ::ioctl(fd, TIOCMBIC, &lines);
}

}  // namespace

bool ComPort::Open(const std::string& device, int baud) {
  if (IsOpen()) return true;
  problem_ = {};
  if (PortHolder holder; !lock_.Take(device, holder)) {
    problem_ = BusyProblem(device, holder);
    return false;
  }
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    problem_ = OpenErrorProblem(device, errno);
    lock_.Release();
    return false;
  }
  if (!Settle(fd, device, baud)) {
    ::close(fd);
    lock_.Release();
    return false;
  }
  DropModemLines(fd);
  fd_ = fd;
  device_ = device;
  hungUp_ = false;
  return true;
}

bool ComPort::Settle(int fd, const std::string& device, int baud) {
  struct stat st {};
  if (::fstat(fd, &st) == 0 && !S_ISCHR(st.st_mode)) {
    problem_ = NotSerialProblem(device, S_ISREG(st.st_mode) ? "a regular file" : "not a device");
    return false;
  }
  if (::tcgetattr(fd, &saved_) != 0) {
    problem_ = NotSerialProblem(device, "a device without serial line settings");
    return false;
  }
  // Exclusive once open: a second open by anyone but root is refused with EBUSY.
  if (::ioctl(fd, TIOCEXCL) != 0) {
    problem_ = OpenErrorProblem(device, errno);
    return false;
  }
  if (!ApplyLineSettings(fd, baud)) {
    problem_ = {PortFault::Other, device + " does not take the line settings 8E1 at " +
                                      std::to_string(baud) + " baud"};
    ::tcsetattr(fd, TCSANOW, &saved_);
    ::ioctl(fd, TIOCNXCL);
    return false;
  }
  return true;
}

void ComPort::Close() {
  if (fd_ < 0) return;
  // The line is left with the settings it was found with.
  ::tcsetattr(fd_, TCSANOW, &saved_);
  ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);
  fd_ = -1;
  lock_.Release();
}

std::size_t ComPort::WriteBytes(std::span<const std::uint8_t> bytes, bool ignoreCancel) {
  if (!IsOpen() || bytes.empty()) return 0;
  const CancelToken* cancel = ignoreCancel ? nullptr : cancel_;
  std::size_t done = 0;
  auto deadline = std::chrono::steady_clock::now() + writeWait_;
  while (done < bytes.size()) {
    if (cancel != nullptr && cancel->IsCancelled()) return 0;
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      if (log_ != nullptr) {
        log_->Record(LineDirection::ToReceiver, bytes.subspan(done, static_cast<std::size_t>(n)));
      }
      done += static_cast<std::size_t>(n);
      counters_.written += static_cast<std::uint64_t>(n);
      deadline = std::chrono::steady_clock::now() + writeWait_;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      hungUp_ = errno == EIO;
      return 0;
    }
    const WaitResult waited = WaitForFd(fd_, POLLOUT, cancel, deadline);
    if (waited == WaitResult::HungUp) hungUp_ = true;
    if (waited != WaitResult::Ready) return 0;
  }
  return done;
}

std::size_t ComPort::ReadAvailable(std::span<std::uint8_t> out) {
  if (!IsOpen() || out.empty()) return 0;
  for (;;) {
    const ssize_t n = ::read(fd_, out.data(), out.size());
    if (n > 0) {
      counters_.read += static_cast<std::uint64_t>(n);
      if (log_ != nullptr) {
        log_->Record(LineDirection::FromReceiver, out.first(static_cast<std::size_t>(n)));
      }
      return static_cast<std::size_t>(n);
    }
    if (n < 0 && errno == EINTR) continue;
    // With VMIN and VTIME at 0 an empty queue reads as 0 bytes; EIO means nobody is at the
    // other end any more.
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) hungUp_ = true;
    return 0;
  }
}

bool ComPort::ReadCounted(std::span<std::uint8_t> out, std::chrono::microseconds budget,
                          std::size_t* got) {
  std::size_t have = 0;
  const auto deadline = std::chrono::steady_clock::now() + budget;
  bool ok = IsOpen();
  while (ok && have < out.size()) {
    have += ReadAvailable(out.subspan(have));
    if (have == out.size() || hungUp_) break;
    const WaitResult waited = WaitForFd(fd_, POLLIN, cancel_, deadline);
    if (waited == WaitResult::HungUp) hungUp_ = true;
    // A readable line is read once more even past the deadline; then the loop ends.
    ok = waited == WaitResult::Ready || waited == WaitResult::HungUp;
  }
  if (got != nullptr) *got = have;
  return have == out.size();
}

std::size_t ComPort::ReadSome(std::span<std::uint8_t> out, std::chrono::microseconds budget) {
  if (out.empty()) return 0;
  std::size_t got = 0;
  ReadCounted(out.first(1), budget, &got);
  if (got == 0) return 0;
  return got + ReadAvailable(out.subspan(1));
}

bool CanOpen(const std::string& device) {
  ComPort port;
  return port.Open(device, 9600);
}

}  // namespace kestravin
