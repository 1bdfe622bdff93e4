// A pseudo-terminal pair for the link's tests: the port under test opens the terminal side,
// and a scripted peer thread plays the receiver on the other side. Every read of the peer is
// bounded, so a test that goes wrong fails instead of hanging.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/byte_order.hpp"
#include "support/crc32.hpp"

namespace kestravin::testing {

class PtyPair {
 public:
  PtyPair() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) std::abort();
    path_ = ::ptsname(master_);
    // Held open so the terminal keeps its raw settings and the master never reads EIO
    // between two opens of the port.
    slave_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    ::tcgetattr(slave_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave_, TCSANOW, &tio);
  }
  ~PtyPair() {
    HangUp();
    if (slave_ >= 0) ::close(slave_);
  }
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  const std::string& Path() const { return path_; }
  int Master() const { return master_; }
  // The receiver goes away: the terminal side is hung up.
  void HangUp() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

// The receiver's side of the line, as the peer script sees it.
class PeerIo {
 public:
  explicit PeerIo(int fd) : fd_(fd) {}

  // Everything the peer has read, in order.
  std::string heard;

  std::optional<std::uint8_t> ReadByte(std::chrono::milliseconds wait = std::chrono::seconds(5)) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0 || (p.revents & POLLIN) == 0) {
      return std::nullopt;
    }
    std::uint8_t b = 0;
    if (::read(fd_, &b, 1) != 1) return std::nullopt;
    heard.push_back(static_cast<char>(b));
    return b;
  }

  std::vector<std::uint8_t> Read(std::size_t n) {
    std::vector<std::uint8_t> out;
    while (out.size() < n) {
      const auto b = ReadByte();
      if (!b) break;
      out.push_back(*b);
    }
    return out;
  }

  // Reads and drops whatever comes until the line stays quiet for `quiet`.
  void Listen(std::chrono::milliseconds quiet) {
    while (ReadByte(quiet)) {
    }
  }

  void Write(std::span<const std::uint8_t> bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + at, bytes.size() - at);
      if (n <= 0) return;
      at += static_cast<std::size_t>(n);
    }
  }
  void Write(std::string_view text) {
    Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }
  void WriteBe32(std::uint32_t v) {
    std::uint8_t b[4];
    StoreBe32(b, v);
    Write(std::span<const std::uint8_t>(b, 4));
  }

  // Echoes each character of `text` as it comes; false at the first one that differs.
  bool Echo(std::string_view text) {
    for (char c : text) {
      const auto b = ReadByte();
      if (!b || *b != static_cast<std::uint8_t>(c)) return false;
      Write(std::span<const std::uint8_t>(&*b, 1));
    }
    return true;
  }

 private:
  int fd_;
};

// Runs `script` on its own thread against the pair's master; joined on destruction.
class Peer {
 public:
  Peer(const PtyPair& pair, std::function<void(PeerIo&)> script)
      : io_(pair.Master()), thread_([this, s = std::move(script)] { s(io_); }) {}
  ~Peer() { Join(); }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  // Waits for the script to end; then what it heard may be read.
  const PeerIo& Join() {
    if (thread_.joinable()) thread_.join();
    return io_;
  }

 private:
  PeerIo io_;
  std::thread thread_;
};

// The identification a receiver's monitor answers: "comtest 10\r" and the signature echoed.
inline bool AnswerIdentify(PeerIo& io) {
  return io.Echo("comtest 10\r") && io.Echo("gkt  JJF-T");
}

// The reply to "version\r": payload length, payload and its CRC (or `crc` when given).
inline void AnswerVersion(PeerIo& io, std::span<const std::uint8_t> payload,
                          std::optional<std::uint32_t> crc = std::nullopt) {
  if (!io.Echo("version\r")) return;
  std::uint8_t n[2];
  StoreBe16(n, static_cast<std::uint16_t>(payload.size()));
  io.Write(std::span<const std::uint8_t>(n, 2));
  io.Write(payload);
  io.WriteBe32(crc.value_or(Crc32Mpeg2(payload)));
}

}  // namespace kestravin::testing
