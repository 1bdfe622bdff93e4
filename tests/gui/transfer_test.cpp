// The receiver's commands in the editor against the simulated receiver on a pseudo-terminal:
// the Configuration dialog, upload and download through the menus, Cancel half-way.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>

#include "e2e/child_process.hpp"
#include "image/chunk_chain.hpp"
#include "main_window_fixture.hpp"
#include "ui/download_dialog.hpp"
#include "ui/port_settings_dialog.hpp"
#include "ui/upload_dialog.hpp"

namespace kestravin {
namespace {

using namespace std::chrono_literals;
using testing::AnswerInOrder;
using testing::ChildProcess;
using testing::MainWindowTest;
using testing::Press;

constexpr std::uint32_t kDefaultChunkId = 0x03FC0100;
constexpr std::uint32_t kUserChunkId = 0x04FB0100;

// A simulated receiver with its flash in a file.
class Receiver {
 public:
  Receiver(const std::string& flash, std::vector<std::string> extra = {})
      : process_(KESTRAVIN_STBSIM, Args(flash, std::move(extra))) {
    if (process_.WaitForOut("\n", 20s)) port_ = process_.Out().substr(0, process_.Out().find('\n'));
    ::setenv("KESTRAVIN_PORTS", port_.c_str(), 1);
  }
  ~Receiver() {
    process_.Signal(SIGTERM);
    process_.Wait(10s);
    ::unsetenv("KESTRAVIN_PORTS");
  }
  const std::string& Port() const { return port_; }

 private:
  static std::vector<std::string> Args(const std::string& flash, std::vector<std::string> extra) {
    std::vector<std::string> args = {"--flash", flash, "--keep-running"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  ChildProcess process_;
  std::string port_;
};

// Each chunk's header and contents by id.
std::map<std::uint32_t, std::vector<std::uint8_t>> Chunks(const std::vector<std::uint8_t>& image) {
  std::map<std::uint32_t, std::vector<std::uint8_t>> chunks;
  const ChunkChainScan scan = ScanChunkChain(image);
  for (const VisitedChunk& c : scan.visited) {
    const auto begin = image.begin() + static_cast<std::ptrdiff_t>(c.offset);
    chunks[c.header.id] = {begin, begin + c.header.length + 16};
  }
  return chunks;
}

// Presses the dialog's Cancel as soon as `ready` says the transfer is under way.
testing::DialogStep CancelWhen(std::function<bool(TransferDialog&)> ready) {
  return [ready](QWidget* modal) {
    auto* dialog = qobject_cast<TransferDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    auto* poll = new QTimer(dialog);
    QObject::connect(poll, &QTimer::timeout, dialog, [dialog, poll, ready] {
      if (!ready(*dialog)) return;
      poll->stop();
      dialog->CancelButton()->click();
    });
    poll->start(5);
  };
}

struct TransferTest : MainWindowTest {
  void SetUp() override {
    MainWindowTest::SetUp();
    StoreTemplate();
    frame.SetLinkTimings(LinkTimings{0.2, 0.2});  // the test's own short time-outs and pauses
    testing::LoadSampleTemplate(sample);
    auto other = testing::SmallLineup();
    other[0].name = "Thor 1W";
    receiverFlash = files.Write("receiver.bin", testing::BuildUserImage(sample, other));
    files.Write("original.bin", testing::ReadBytes(receiverFlash));
  }
  testing::DialogStep SaveTo(const std::string& path) {
    return [path](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      dialog->selectFile(QString::fromStdString(path));
      static_cast<QDialog*>(dialog)->accept();
    };
  }
  std::string receiverFlash;
};

TEST(SerialPort, OffersThePortsThatOpenAndStoresTheChosenNumber) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string pty = ::ptsname(master);
  const std::vector<PortEntry> ports = {
      {"/nonexistent/ttyA", ""}, {"/nonexistent/ttyB", ""}, {pty, ""}};
  PortSettingsDialog none(SerialPortForm(1, {}, CanOpen));
  EXPECT_EQ(none.PortList()->count(), 0);
  EXPECT_EQ(none.PortNumber(), 1);

  PortSettingsDialog stale(SerialPortForm(5, ports, CanOpen));  // port 5 is gone: COM3 instead
  ASSERT_EQ(stale.PortList()->count(), 1);
  EXPECT_EQ(stale.PortList()->currentText(), QString::fromStdString("COM3 (" + pty + ")"));
  EXPECT_EQ(stale.PortNumber(), 3);
  for (QComboBox* list : stale.findChildren<QComboBox*>()) {
    EXPECT_EQ(list->isEnabled(), list == stale.PortList());
  }
  ::close(master);
}

TEST_F(TransferTest, TheConfigurationStoresThePortNumber) {
  Receiver receiver(receiverFlash);
  frame.StartUp();
  EXPECT_EQ(frame.PortNumber(), 1);
  AnswerInOrder({[](QWidget* modal) {
    auto* dialog = qobject_cast<PortSettingsDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Configuration");
    EXPECT_EQ(dialog->PortList()->count(), 1);
    dialog->accept();
  }});
  frame.Action("serialPort")->trigger();
  EXPECT_EQ(QSettings().value("Serial Port").toInt(), 1);
}

TEST_F(TransferTest, UploadOpensTheReceiversFlashAndDownloadSendsEachChoice) {
  frame.StartUp();
  const std::string uploaded = files.File("uploaded.bin");
  {
    Receiver receiver(receiverFlash);
    AnswerInOrder({SaveTo(uploaded)});
    frame.Action("upload")->trigger();
  }
  EXPECT_EQ(testing::ReadBytes(uploaded), testing::ReadBytes(receiverFlash));
  EXPECT_EQ(frame.windowTitle(), "Kestravin - uploaded.bin[*]");
  EXPECT_TRUE(frame.SaveGroupEnabled());
  EXPECT_TRUE(frame.DownloadEnabled());
  EXPECT_TRUE(NavigatorLabels().contains("  Thor 1W"));

  // The editor's own image goes to the receiver, a chunk choice at a time.
  const struct {
    QStringList clicks;  // on "Default Chunk" on, "User  Chunk" off
    bool sendsDefault;
    bool sendsUser;
  } cases[] = {{{}, true, false},
               {{"Default Chunk", "User  Chunk"}, false, true},
               {{"User  Chunk"}, true, true}};
  for (const auto& c : cases) {
    files.Write("receiver.bin", testing::ReadBytes(files.File("original.bin")));
    const auto before = Chunks(testing::ReadBytes(receiverFlash));
    Receiver receiver(receiverFlash);
    OpenUser();
    // Save writes the default database as offered; then the download's own choice.
    AnswerInOrder({[](QWidget* modal) { qobject_cast<QDialog*>(modal)->accept(); },
                   [clicks = c.clicks](QWidget* modal) {
                     for (QCheckBox* box : modal->findChildren<QCheckBox*>()) {
                       if (clicks.contains(box->text())) box->click();
                     }
                     qobject_cast<QDialog*>(modal)->accept();
                   }});
    frame.Action("download")->trigger();
    const auto sent = Chunks(testing::ReadBytes(image.toStdString()));
    const auto after = Chunks(testing::ReadBytes(receiverFlash));
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [id, bytes] : after) {
      const bool replaced =
          (id == kDefaultChunkId && c.sendsDefault) || (id == kUserChunkId && c.sendsUser);
      EXPECT_EQ(bytes, replaced ? sent.at(id) : before.at(id)) << std::hex << id;
    }
  }
}

TEST_F(TransferTest, CancelStopsAnUploadAndADownloadHalfWay) {
  Receiver receiver(receiverFlash, {"--baud", "115200"});
  frame.StartUp();
  const std::string uploaded = files.File("uploaded.bin");
  AnswerInOrder({SaveTo(uploaded), CancelWhen([](TransferDialog& dialog) {
                   return dialog.Bar(JobStep::StartUploading)->isVisible();
                 })});
  frame.Action("upload")->trigger();
  EXPECT_FALSE(std::filesystem::exists(uploaded)) << "a new target is made only by a whole image";
  EXPECT_EQ(frame.windowTitle(), "Kestravin[*]");
  EXPECT_FALSE(frame.SaveGroupEnabled());

  const auto flash = testing::ReadBytes(receiverFlash);
  AnswerInOrder({SaveTo(image.toStdString()),
                 [](QWidget* modal) { qobject_cast<QDialog*>(modal)->accept(); },
                 CancelWhen([](TransferDialog& dialog) {
                   return dialog.Bar(JobStep::DownloadToSdram)->isVisible();
                 })});
  frame.Action("downloadFile")->trigger();
  EXPECT_EQ(testing::ReadBytes(receiverFlash), flash);
}

TEST_F(TransferTest, AnUploadThatDoesNotOpenStillEnablesDownloadWhichFindsNoFile) {
  files.Write("receiver.bin", std::vector<std::uint8_t>(4096, 0x5A));
  Receiver receiver(receiverFlash);
  frame.StartUp();
  QString unrecognized, none;
  // The upload runs in its own dialog, which ends itself; then the open's message.
  AnswerInOrder({SaveTo(files.File("odd.bin")), [](QWidget*) {}, Press("OK", &unrecognized)});
  frame.Action("upload")->trigger();
  EXPECT_EQ(unrecognized, "Unrecognized file");
  EXPECT_EQ(frame.windowTitle(), "Kestravin - odd.bin[*]");
  EXPECT_TRUE(frame.DownloadEnabled());
  AnswerInOrder({Press("OK", &none)});
  frame.Action("download")->trigger();
  EXPECT_EQ(none, "No File opened");
}

}  // namespace
}  // namespace kestravin
