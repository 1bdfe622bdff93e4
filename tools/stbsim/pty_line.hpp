// The receiver's end of the line: a pseudo-terminal whose other end the PC opens as a serial
// port. The simulator keeps a descriptor of that other end open itself, so that the PC can
// close and reopen it (the terminal and its settings live on); it watches the device for the
// PC's closes, after which it clears the PC's exclusive claim and drops what the PC left
// unread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kestravin::stbsim {

class PtyLine {
 public:
  PtyLine() = default;
  ~PtyLine();
  PtyLine(const PtyLine&) = delete;
  PtyLine& operator=(const PtyLine&) = delete;

  // Opens a raw pseudo-terminal. False with a reason on failure.
  bool Open(std::string& why);
  void Close();

  const std::string& DevicePath() const { return path_; }
  int MasterFd() const { return master_; }
  // Readable when the device was opened or closed by someone; -1 when that cannot be watched.
  int WatchFd() const { return watch_; }

  // Non-blocking; the count moved, 0 when nothing could be, -1 on a line error.
  long Read(std::span<std::uint8_t> into);
  long Write(std::span<const std::uint8_t> bytes);
  // True when the PC closed the device since the last call.
  bool TakeCloses();
  // After the PC closed: forgets its exclusive claim and the bytes it did not read.
  void ForgetPeer();
  // Bytes written that the PC has not read yet.
  std::size_t Unread() const;

 private:
  int master_ = -1;
  int slave_ = -1;
  int watch_ = -1;
  std::string path_;
};

}  // namespace kestravin::stbsim
