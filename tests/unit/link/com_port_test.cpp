/*
 * Tests drive ComPort against a pseudo-terminal pair, with a Peer thread acting as the far end.
 * They cover the exclusive open, raw mode while the port is open and the line's own settings
 * restored on close, and counted reads that wait within a time budget. A hang-up or a cancel token
 * must end that wait early. PortList tests check the port list read from KESTRAVIN_PORTS, how a
 * number or path chooses a port, and how the first port that opens is found.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <thread>

#include "link/cancel_token.hpp"
#include "link/com_port.hpp"
#include "link/port_list.hpp"
#include "unit/link/pty_peer.hpp"

namespace kestravin {
namespace {

using namespace std::chrono_literals;
using testing::Peer;
using testing::PeerIo;
using testing::PtyPair;

TEST(ComPort, OpensExclusivelyAndASecondOpenChangesNothing) {
  PtyPair pair;
  ComPort port;
  EXPECT_FALSE(port.IsOpen());
  // A second Open on an open port succeeds and leaves the port as it was.
  ASSERT_TRUE(port.Open(pair.Path(), 115200));
  EXPECT_TRUE(port.Open(pair.Path(), 115200));
  EXPECT_TRUE(port.IsOpen());
  // The superuser passes through the exclusive lock; everyone else must be kept out.
  if (::geteuid() != 0) {
    EXPECT_FALSE(CanOpen(pair.Path())) << "another program opened the line";
  }
  port.Close();
  EXPECT_FALSE(port.IsOpen());
  EXPECT_TRUE(CanOpen(pair.Path()));
  EXPECT_FALSE(CanOpen("/nonexistent/ttyUSB0"));
  // A baud rate the line cannot run at makes Open fail.
  EXPECT_FALSE(port.Open(pair.Path(), 12345)) << "a rate the line cannot run at";
}

// The line is handed back as it was found: a probe or a transfer leaves no settings behind.
TEST(ComPort, CloseGivesTheLineItsSettingsBack) {
  // The line is first set to canonical mode, echo and 9600 baud, so that a restore is visible.
  // Reading the settings back records them as the driver holds them.
  PtyPair pair;
  const int line = ::open(pair.Path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(line, 0);
  termios found{};
  ASSERT_EQ(::tcgetattr(line, &found), 0);
  found.c_lflag |= ICANON | ECHO;
  ::cfsetispeed(&found, B9600);
  ::cfsetospeed(&found, B9600);
  ASSERT_EQ(::tcsetattr(line, TCSANOW, &found), 0);
  ::tcgetattr(line, &found);
  {
    // The port is closed by its destructor at the end of this scope, and that close must restore
    // the line.
    ComPort port;
    ASSERT_TRUE(port.Open(pair.Path(), 115200));
    termios open{};
    ::tcgetattr(line, &open);
    EXPECT_EQ(open.c_lflag & ICANON, 0u) << "raw while in use";
  }
  termios after{};
  ::tcgetattr(line, &after);
  EXPECT_EQ(after.c_lflag, found.c_lflag);
  EXPECT_EQ(after.c_cflag, found.c_cflag);
  EXPECT_EQ(::cfgetospeed(&after), ::cfgetospeed(&found));
  ::close(line);
}

TEST(ComPort, NothingWrittenAndNothingWaitingAreZero) {
  PtyPair pair;
  ComPort port;
  std::array<std::uint8_t, 8> buffer{};
  // A closed port reads nothing and returns 0.
  EXPECT_EQ(port.ReadAvailable(buffer), 0u) << "closed port";
  ASSERT_TRUE(port.Open(pair.Path(), 115200));
  EXPECT_EQ(port.WriteBytes({}), 0u);
  // With nothing waiting, the read returns 0 without blocking.
  EXPECT_EQ(port.ReadAvailable(buffer), 0u);
  EXPECT_FALSE(port.HungUp());
}

TEST(ComPort, ACountedReadCollectsBytesThatArriveInPieces) {
  PtyPair pair;
  ComPort port;
  ASSERT_TRUE(port.Open(pair.Path(), 115200));
  // The peer sends one byte and the other three after 30 ms. ReadCounted must keep collecting
  // until all four have come.
  Peer peer(pair, [](PeerIo& io) {
    io.Write("\x01");
    std::this_thread::sleep_for(30ms);
    io.Write("\x02\x03\x04");
  });
  std::array<std::uint8_t, 4> got{};
  ASSERT_TRUE(port.ReadCounted(got, 5s));
  EXPECT_EQ(got, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
}

TEST(ComPort, ACountedReadFailsWhenTheBudgetRunsOutAndSaysHowMuchCame) {
  PtyPair pair;
  ComPort port;
  ASSERT_TRUE(port.Open(pair.Path(), 115200));
  Peer peer(pair, [](PeerIo& io) { io.Write("ab"); });
  // Joining first ensures that both bytes are already on the line before the 50 ms budget starts.
  peer.Join();
  std::array<std::uint8_t, 4> got{};
  std::size_t count = 0;
  // The count out-parameter gets the two bytes that arrived, and they stay in the buffer although
  // the read fails.
  EXPECT_FALSE(port.ReadCounted(got, 50ms, &count));
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(got[0], 'a');
  EXPECT_EQ(got[1], 'b');
}

TEST(ComPort, BytesWrittenReachTheOtherEndInOrder) {
  PtyPair pair;
  ComPort port;
  ASSERT_TRUE(port.Open(pair.Path(), 115200));
  std::vector<std::uint8_t> block(3000);
  for (std::size_t i = 0; i < block.size(); ++i)
    block[i] = static_cast<std::uint8_t>(i * 7);
  // The peer reads exactly the block's length, so Join returns only once all 3000 bytes have
  // crossed.
  Peer peer(pair, [&](PeerIo& io) { io.Read(block.size()); });
  EXPECT_EQ(port.WriteBytes(block), block.size());
  EXPECT_EQ(peer.Join().heard, std::string(block.begin(), block.end()));
  EXPECT_EQ(port.Counters().written, block.size());
}

// A receiver that goes away must not keep the editor waiting for the whole budget.
TEST(ComPort, AHungUpLineEndsAWaitAtOnce) {
  PtyPair pair;
  ComPort port;
  ASSERT_TRUE(port.Open(pair.Path(), 115200));
  // A hang-up after 30 ms must end a 600-second wait at once and set HungUp.
  std::thread hangUp([&pair] {
    std::this_thread::sleep_for(30ms);
    pair.HangUp();
  });
  std::array<std::uint8_t, 1> got{};
  EXPECT_FALSE(port.ReadCounted(got, 600s));
  hangUp.join();
  EXPECT_TRUE(port.HungUp());
}

TEST(ComPort, CancelEndsAWaitAtOnce) {
  PtyPair pair;
  ComPort port;
  CancelToken cancel;
  // The token is given before Open. After Cancel, the read fails without HungUp being set, and
  // SleepFor returns false at once.
  port.SetCancelToken(&cancel);
  ASSERT_TRUE(port.Open(pair.Path(), 115200));
  std::thread canceller([&cancel] {
    std::this_thread::sleep_for(30ms);
    cancel.Cancel();
  });
  std::array<std::uint8_t, 1> got{};
  EXPECT_FALSE(port.ReadCounted(got, 600s));
  canceller.join();
  EXPECT_FALSE(cancel.SleepFor(600s));
  EXPECT_FALSE(port.HungUp());
}

TEST(PortList, TheEnvironmentListComesFirstAndNumbersCountFromOne) {
  ::setenv("KESTRAVIN_PORTS", "/dev/ttyUSB3:/tmp/receiver::/dev/ttyUSB3", 1);
  // Entries are split on ':', and the empty entry and the repeated path are dropped. The variable
  // is cleared straight after the call, so other tests are not affected.
  const auto ports = ListPorts();
  ::unsetenv("KESTRAVIN_PORTS");
  ASSERT_EQ(ports.size(), 2u);
  EXPECT_EQ(ports[0].path, "/dev/ttyUSB3");
  EXPECT_EQ(ports[1].path, "/tmp/receiver");
  // Port numbers count from 1, "0" and "3" are refused, and a path is returned as given.
  EXPECT_EQ(ResolvePort("2", ports), "/tmp/receiver");
  EXPECT_EQ(ResolvePort("/dev/ttyS9", ports), "/dev/ttyS9");
  EXPECT_FALSE(ResolvePort("3", ports));
  EXPECT_FALSE(ResolvePort("0", ports));
  EXPECT_EQ(PortLabel(1, ports[0]), "COM1 (/dev/ttyUSB3)");
}

TEST(PortList, TheFirstPortThatOpensIsChosenAndOneWhenNoneDoes) {
  PtyPair pair;
  // FirstOpenable gives the 1-based number of the first port that opens, and 1 when none opens or
  // the list is empty.
  EXPECT_EQ(FirstOpenable({{"/nonexistent/a", ""}, {pair.Path(), ""}}), 2);
  EXPECT_EQ(FirstOpenable({{"/nonexistent/a", ""}}), 1);
  EXPECT_EQ(FirstOpenable({}), 1);
}

}  // namespace
}  // namespace kestravin
