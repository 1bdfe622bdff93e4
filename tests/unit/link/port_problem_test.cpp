// Why a port does not open, said with its remedy; and a line that goes away mid-transfer.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "link/cancel_token.hpp"
#include "link/com_port.hpp"
#include "link/port_probe.hpp"
#include "link/upload_job.hpp"
#include "support/recording_prompter.hpp"
#include "support/temp_dir.hpp"
#include "unit/link/pty_peer.hpp"

namespace kestravin {
namespace {

using namespace std::chrono_literals;
using testing::Peer;
using testing::PeerIo;
using testing::PtyPair;

// This process's command name, the first line of /proc/self/comm, which a busy port's cause must
// name.
std::string OwnName() {
  std::ifstream comm("/proc/self/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

// Expects the open to fail and returns the problem the port recorded.
PortProblem OpenProblem(const std::string& device) {
  ComPort port;
  EXPECT_FALSE(port.Open(device, 115200)) << device;
  return port.Problem();
}

TEST(PortProblem, EachCauseIsNamedWithTheDevice) {
  testing::TempDir dir;
  const std::string file = dir.WriteText("flash.bin", "not a line");
  const struct {
    std::string device;
    PortFault fault;
    std::string cause;
  } cases[] = {
      {"/dev/nonexistent-ttyUSB7", PortFault::Gone,
       "/dev/nonexistent-ttyUSB7 is not there (was the cable unplugged?)"},
      {file, PortFault::NotSerial, file + " is not a serial port (a regular file)"},
      {"/dev/null", PortFault::NotSerial,
       "/dev/null is not a serial port (a device without serial line settings)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    const PortProblem problem = OpenProblem(c.device);
    EXPECT_EQ(problem.fault, c.fault);
    EXPECT_EQ(problem.cause, c.cause);
  }
  EXPECT_EQ(ProbeWords(ProbePort(file, CancelToken())), "not a serial port");
}

// One holder at a time, told by its lock file (or, for others than root, the exclusive mode);
// Close hands the line back.
TEST(PortProblem, ABusyPortNamesTheProcessThatHoldsIt) {
  PtyPair pair;
  {
    // The holder lives only in this scope; its destruction at the closing brace must take the lock
    // file with it.
    ComPort holder;
    ASSERT_TRUE(holder.Open(pair.Path(), 115200));
    // A second port in the same process is refused, and the cause names this process's id and
    // command name.
    const PortProblem problem = OpenProblem(pair.Path());
    EXPECT_EQ(problem.fault, PortFault::Busy);
    EXPECT_EQ(problem.cause, pair.Path() + " is in use by another program (process " +
                                 std::to_string(::getpid()) + ", " + OwnName() + ")");
    EXPECT_EQ(ProbeWords(ProbePort(pair.Path(), CancelToken())), "busy");
  }
  EXPECT_FALSE(std::filesystem::exists(LockFilePath(pair.Path()))) << "the lock went with Close";
  ComPort again;
  EXPECT_TRUE(again.Open(pair.Path(), 115200));
}

TEST(PortProblem, ALockLeftByAProcessThatIsGoneIsTakenOver) {
  if (::access("/run/lock", W_OK) != 0) GTEST_SKIP() << "no lock folder to write";
  PtyPair pair;
  const std::string lock = LockFilePath(pair.Path());
  // A child that exits at once and is reaped leaves a process id known to be gone. _exit keeps the
  // test framework's exit handlers from running in the child.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  // A lock file naming that gone process, padded with spaces and ended by a newline.
  std::ofstream(lock) << "     " << gone << "\n";
  ComPort port;
  EXPECT_TRUE(port.Open(pair.Path(), 115200));
  port.Close();
  EXPECT_FALSE(std::filesystem::exists(lock));
}

// A device of the group dialout, opened by an unprivileged user who is not in it. Only root can
// make such a device and then drop to such a user, in a child of its own.
TEST(PortProblem, PermissionDeniedNamesTheGroupAndTheRemedy) {
  const group* dialout = ::getgrnam("dialout");
  if (::geteuid() != 0 || dialout == nullptr) {
    GTEST_SKIP() << "needs root and a dialout group to play an unprivileged user";
  }
  char folder[] = "/tmp/kestravin-perm-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  ::chmod(folder, 0755);
  const std::string device = std::string(folder) + "/ttyUSB0";
  // An ordinary file stands as the device. It is owned by root and dialout with mode 0660, so a
  // user outside both cannot open it.
  std::ofstream(device) << "x";
  ASSERT_EQ(::chown(device.c_str(), 0, dialout->gr_gid), 0);
  ASSERT_EQ(::chmod(device.c_str(), 0660), 0);
  // The child sends its cause back through the pipe, since expectations checked in the child would
  // not reach this process.
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    const gid_t nogroup = 65534;
    // Supplementary groups are dropped and the group is set while still root, since neither is
    // allowed once setuid has given root up.
    if (::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 || ::setuid(65534) != 0) {
      ::_exit(2);
    }
    ComPort port;
    const bool opened = port.Open(device, 115200);
    const std::string cause = opened ? "opened" : port.Problem().cause;
    // Writes opened when the open succeeds, so the comparison below fails visibly.
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], cause.data(), cause.size());
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string cause;
  char buffer[512];
  // Reads until end of file, which comes once the child exits, because this process closed its own
  // write end first.
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    cause.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Removed before the assertions, so a failing one does not leave the folder behind.
  std::filesystem::remove_all(folder);
  // Exit status 2 means the child failed to drop its privileges.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "could not drop to nobody";
  EXPECT_EQ(cause, "Permission denied: " + device +
                       " belongs to the group dialout, which you are not in. Add yourself with "
                       "`sudo usermod -aG dialout $USER` and log in again.");
}

// The adapter pulled half-way through the dump: the upload ends on the hang-up, says why, and
// makes no file.
TEST(PortProblem, ALineThatGoesAwayEndsTheTransferWithItsCause) {
  testing::TempDir dir;
  PtyPair pair;
  // The receiver identifies, echoes dump, announces 0x10000 bytes and takes the accepting byte. It
  // then sends only 0x800 of those bytes and hangs up.
  Peer peer(pair, [&pair](PeerIo& io) {
    if (!testing::AnswerIdentify(io) || !io.Echo("dump\r")) return;
    io.WriteBe32(0x10000);
    if (!io.ReadByte()) return;  // the O that accepts the image
    io.Write(std::vector<std::uint8_t>(0x800, 0x5A));
    pair.HangUp();
  });
  testing::RecordingPrompter prompter;
  CancelToken cancel;
  const std::string out = dir.File("up.bin");
  const UploadRequest request{out, {pair.Path(), 115200, {1.0, 0.001}}};
  const JobResult result = RunUpload(request, prompter, {}, cancel);
  peer.Join();
  EXPECT_EQ(result.outcome, JobOutcome::Failed);
  EXPECT_EQ(result.ending, "Upload failed: nothing was uploaded");
  // The hang-up is reported with the same cause as a device that is not there.
  EXPECT_EQ(prompter.Texts(),
            std::vector<std::string>{pair.Path() + " is not there (was the cable unplugged?)"});
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace kestravin
