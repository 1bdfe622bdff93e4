// The receiver's commands in the editor against the simulated receiver on a pseudo-terminal:
// the Configuration dialog, upload and download through the menus, Cancel half-way.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <thread>

#include "e2e/child_process.hpp"
#include "image/chunk_chain.hpp"
#include "main_window_fixture.hpp"
#include "ui/download_dialog.hpp"
#include "ui/download_options_dialog.hpp"
#include "ui/port_settings_dialog.hpp"
#include "ui/upload_dialog.hpp"

namespace kestravin {
namespace {

using namespace std::chrono_literals;
using testing::AnswerInOrder;
using testing::ChildProcess;
using testing::MainWindowTest;
using testing::Press;

// Chunk ids used as keys into the maps that Chunks() returns; the download tests compare only the
// chunks with these two ids against the sent image and expect every other chunk to stay as it was.
constexpr std::uint32_t kDefaultChunkId = 0x03FC0100;
constexpr std::uint32_t kUserChunkId = 0x04FB0100;

// A simulated receiver with its flash in a file.
class Receiver {
 public:
  // Starts the simulator on the flash file and takes the first line it prints as the port path. It
  // then exports that path in KESTRAVIN_PORTS, so a Receiver must be built before frame.StartUp()
  // for the editor to be offered its port. If no newline arrives within 20 s, port_ stays empty
  // and the variable is set to an empty string.
  Receiver(const std::string& flash, std::vector<std::string> extra = {})
      : process_(KESTRAVIN_STBSIM, Args(flash, std::move(extra))) {
    if (process_.WaitForOut("\n", 20s)) port_ = process_.Out().substr(0, process_.Out().find('\n'));
    ::setenv("KESTRAVIN_PORTS", port_.c_str(), 1);
  }
  // Ends the simulator with SIGTERM and waits up to 10 s before dropping the port variable. A test
  // that reads the flash file after a transfer can scope the Receiver in a block so the process
  // has stopped first.
  ~Receiver() {
    process_.Signal(SIGTERM);
    process_.Wait(10s);
    ::unsetenv("KESTRAVIN_PORTS");
  }
  const std::string& Port() const { return port_; }

 private:
  // Builds the simulator's command line. For example, extra {"--baud", "115200"} gives {"--flash",
  // flash, "--keep-running", "--baud", "115200"}.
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
  // Keyed by header id, so a later chunk with an id already seen replaces the earlier entry.
  std::map<std::uint32_t, std::vector<std::uint8_t>> chunks;
  const ChunkChainScan scan = ScanChunkChain(image);
  for (const VisitedChunk& c : scan.visited) {
    const auto begin = image.begin() + static_cast<std::ptrdiff_t>(c.offset);
    // Copies header.length + 16 bytes starting at the chunk's offset, so a chunk at offset 4096
    // with length 512 yields bytes 4096 to 4623.
    chunks[c.header.id] = {begin, begin + c.header.length + 16};
  }
  return chunks;
}

// Presses the dialog's Cancel as soon as `ready` says the transfer is under way; then, once
// the job has ended, records the ending line and presses Close.
testing::DialogStep CancelWhen(std::function<bool(TransferDialog&)> ready,
                               QString* ending = nullptr) {
  // The step runs when the transfer dialog becomes the modal widget. It polls every 5 ms with a
  // timer parented to the dialog, so the timer goes away with the dialog.
  return [ready, ending](QWidget* modal) {
    auto* dialog = qobject_cast<TransferDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    auto* poll = new QTimer(dialog);
    QObject::connect(poll, &QTimer::timeout, dialog,
                     [dialog, ready, ending, pressed = false]() mutable {
                       // The `pressed` flag limits this to one Cancel while the job runs, however
                       // many ticks `ready` stays true.
                       if (!pressed && ready(*dialog)) {
                         pressed = true;
                         dialog->CancelButton()->click();
                       }
                       // Until the job has ended, nothing is recorded. Afterwards the same button
                       // is clicked again, which the overview comment calls Close.
                       if (!dialog->JobFinished()) return;
                       if (ending != nullptr) *ending = dialog->EndingLine()->text();
                       dialog->CancelButton()->click();
                     });
    poll->start(5);
  };
}

// Lets the transfer run to its end, then records the ending line and presses Close.
testing::DialogStep CloseWhenEnded(QString* ending = nullptr) {
  // Since `ready` never holds, the only click is the one after the job has finished.
  return CancelWhen([](TransferDialog&) { return false; }, ending);
}

// Accepts the download's options after clicking the boxes named by their texts.
testing::DialogStep DownloadOptionsClicking(QStringList clicks) {
  // A click flips a box, so naming a box that is offered ticked turns it off. For example,
  // {"Default Chunk", "User Chunk"} turns the default chunk off and the user chunk on, as the
  // cases table expects.
  return [clicks](QWidget* modal) {
    ASSERT_NE(qobject_cast<DownloadOptionsDialog*>(modal), nullptr);
    for (QCheckBox* box : modal->findChildren<QCheckBox*>()) {
      if (clicks.contains(box->text())) box->click();
    }
    qobject_cast<QDialog*>(modal)->accept();
  };
}

// Both boxes are offered ticked, so clicking them turns off the backup and the verification.
const QStringList kNoBackupNorVerify = {"Back up the receiver's flash first",
                                        "Verify after burning"};

struct TransferTest : MainWindowTest {
  void SetUp() override {
    MainWindowTest::SetUp();
    StoreTemplate();
    // Two 0.2 values in the fixture's LinkTimings.
    frame.SetLinkTimings(LinkTimings{0.2, 0.2});  // the test's own short time-outs and pauses
    testing::LoadSampleTemplate(sample);
    auto other = testing::SmallLineup();
    other[0].name = "Thor 1W";
    // The receiver's lineup differs from the sample only by the renamed first satellite. That is
    // why the burn question later reads "1 satellite changed" and why the navigator shows "Thor
    // 1W" after an upload.
    receiverFlash = files.Write("receiver.bin", testing::BuildUserImage(sample, other));
    // A pristine copy of the receiver's flash, used to reset receiver.bin before each download
    // case.
    files.Write("original.bin", testing::ReadBytes(receiverFlash));
  }
  testing::DialogStep SaveTo(const std::string& path) {
    // Answers a file dialog by choosing `path` and accepting. It is used both for the upload's
    // target and for the image a download saves first.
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
  // A pseudo-terminal gives one port that opens, while the two /nonexistent paths fail CanOpen and
  // are left out of the list.
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string pty = ::ptsname(master);
  const std::vector<PortEntry> ports = {
      {"/nonexistent/ttyA", ""}, {"/nonexistent/ttyB", ""}, {pty, ""}};
  // With no ports the list is empty and the stored number 1 is kept.
  PortSettingsDialog none(SerialPortForm(1, {}, CanOpen));
  EXPECT_EQ(none.PortList()->count(), 0);
  EXPECT_EQ(none.PortNumber(), 1);

  // Stored number 5 is not on offer. Only the pty, third in `ports`, opens, so the list holds
  // "COM3 (pty)" and the number becomes 3.
  PortSettingsDialog stale(SerialPortForm(5, ports, CanOpen));  // port 5 is gone: COM3 instead
  ASSERT_EQ(stale.PortList()->count(), 1);
  EXPECT_EQ(stale.PortList()->currentText(), QString::fromStdString("COM3 (" + pty + ")"));
  EXPECT_EQ(stale.PortNumber(), 3);
  // Only the port list can be changed; every other drop-down list is disabled.
  for (QComboBox* list : stale.findChildren<QComboBox*>()) {
    EXPECT_EQ(list->isEnabled(), list == stale.PortList());
  }
  ::close(master);
}

// "Find Receiver" tries the offered ports in turn, fills its bar and selects the one the
// receiver answered on.
TEST_F(TransferTest, FindReceiverSelectsThePortTheReceiverAnswersOn) {
  // This pty opens but nothing answers on it. The search has to give up on the first port and find
  // the receiver on the second, COM2.
  int silent = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(silent, 0);
  ASSERT_EQ(::grantpt(silent), 0);
  ASSERT_EQ(::unlockpt(silent), 0);
  Receiver receiver(receiverFlash);
  const std::vector<PortEntry> ports = {{::ptsname(silent), ""}, {receiver.Port(), ""}};
  PortSettingsDialog dialog(SerialPortForm(1, ports, CanOpen));
  ASSERT_EQ(dialog.PortList()->count(), 2);
  EXPECT_EQ(dialog.PortList()->currentIndex(), 0);
  EXPECT_FALSE(dialog.FindProgress()->isVisibleTo(&dialog));
  dialog.FindButton()->click();
  EXPECT_FALSE(dialog.FindButton()->isEnabled()) << "one search at a time";
  // Waits up to 2000 × 10 ms, about 20 s, for the result line. Events are processed meanwhile so
  // the search can advance the dialog.
  for (int i = 0; i < 2000 && !dialog.FindResult()->isVisibleTo(&dialog); ++i) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(dialog.PortList()->currentIndex(), 1);
  EXPECT_EQ(dialog.PortNumber(), 2);
  EXPECT_EQ(dialog.FindProgress()->value(), dialog.FindProgress()->maximum());
  EXPECT_EQ(dialog.FindResult()->text(),
            QString::fromStdString("The receiver answered on COM2 (" + receiver.Port() + ")."));
  EXPECT_TRUE(dialog.FindButton()->isEnabled());
  ::close(silent);
}

// The receiver's message stays; why the port did not open is in the box's details.
TEST_F(TransferTest, APortThatDoesNotOpenSaysWhyInTheMessagesDetails) {
  ::setenv("KESTRAVIN_PORTS", "/dev/nonexistent-ttyUSB9", 1);
  frame.StartUp();
  QString text, details;
  // Steps run in order: the save dialog, the transfer dialog closed once ended, then the message
  // box whose text and details are recorded.
  AnswerInOrder({SaveTo(files.File("uploaded.bin")), CloseWhenEnded(), [&](QWidget* modal) {
                   auto* box = qobject_cast<QMessageBox*>(modal);
                   ASSERT_NE(box, nullptr);
                   text = box->text();
                   details = box->detailedText();
                   box->accept();
                 }});
  frame.Action("upload")->trigger();
  ::unsetenv("KESTRAVIN_PORTS");
  EXPECT_EQ(text, "Can not open serial port!");
  EXPECT_EQ(details, "/dev/nonexistent-ttyUSB9 is not there (was the cable unplugged?)");
}

// The fixed lists show the line as it runs and say why they are fixed; the rate is the one
// the transfers and their estimate use.
TEST_F(TransferTest, TheConfigurationStoresThePortNumber) {
  // Built before StartUp, so the editor is offered the simulator's port.
  Receiver receiver(receiverFlash);
  frame.StartUp();
  EXPECT_EQ(frame.PortNumber(), 1);
  QString why;
  QStringList fixed;
  AnswerInOrder({[&](QWidget* modal) {
    auto* dialog = qobject_cast<PortSettingsDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Configuration");
    EXPECT_EQ(dialog->PortList()->count(), 1);
    why = dialog->findChild<QLabel*>("fixedSettings")->text();
    // Collects each fixed list's shown value plus its tooltip, in the dialog's child order: rate,
    // parity, data bits, stop bits.
    for (QComboBox* list : dialog->findChildren<QComboBox*>()) {
      if (list != dialog->PortList()) fixed << list->currentText() + " " + list->toolTip();
    }
    dialog->accept();
  }});
  frame.Action("serialPort")->trigger();
  // Accepting the dialog stores the port number, here the untouched 1.
  EXPECT_EQ(QSettings().value("Serial Port").toInt(), 1);
  EXPECT_TRUE(why.startsWith("The receiver talks at 115200 baud.")) << why.toStdString();
  const QString framing = "The receiver's line uses 8 data bits, even parity and 1 stop bit.";
  EXPECT_EQ(fixed, QStringList({"115200 The receiver talks at 115200 baud.", "Even " + framing,
                                "8 " + framing, "1 " + framing}));
  EXPECT_EQ(frame.BaudRate(), 115200);
}

TEST_F(TransferTest, UploadOpensTheReceiversFlashAndDownloadSendsEachChoice) {
  frame.StartUp();
  const std::string uploaded = files.File("uploaded.bin");
  {
    // Scoped so the simulator is stopped before the uploaded file is compared with its flash file.
    Receiver receiver(receiverFlash);
    QString ending;
    AnswerInOrder({SaveTo(uploaded), CloseWhenEnded(&ending)});
    frame.Action("upload")->trigger();
    EXPECT_EQ(ending,
              QString::fromStdString("Upload finished: the receiver's flash is in " + uploaded));
  }
  EXPECT_EQ(testing::ReadBytes(uploaded), testing::ReadBytes(receiverFlash));
  EXPECT_EQ(frame.windowTitle(), "Kestravin - uploaded.bin[*]");
  EXPECT_TRUE(frame.SaveGroupEnabled());
  EXPECT_TRUE(frame.DownloadEnabled());
  EXPECT_TRUE(NavigatorLabels().contains("  Thor 1W"));

  // The editor's own image goes to the receiver, a chunk choice at a time.
  const struct {
    // Offered state is default chunk on and user chunk off; each listed text toggles one box.
    QStringList clicks;  // on "Default Chunk" on, "User Chunk" off
    bool sendsDefault;
    bool sendsUser;
  } cases[] = {{{}, true, false},
               {{"Default Chunk", "User Chunk"}, false, true},
               {{"User Chunk"}, true, true}};
  for (const auto& c : cases) {
    // Restores the receiver's flash from original.bin, so the burn of one case does not change the
    // next case's `before`.
    files.Write("receiver.bin", testing::ReadBytes(files.File("original.bin")));
    const auto before = Chunks(testing::ReadBytes(receiverFlash));
    Receiver receiver(receiverFlash);
    OpenUser();
    // Save writes the default database as offered; then the download's own choice.
    AnswerInOrder({[](QWidget* modal) { qobject_cast<QDialog*>(modal)->accept(); },
                   DownloadOptionsClicking(c.clicks + kNoBackupNorVerify), CloseWhenEnded()});
    frame.Action("download")->trigger();
    // The editor's image as saved just before the transfer, which is what the receiver was sent.
    const auto sent = Chunks(testing::ReadBytes(image.toStdString()));
    const auto after = Chunks(testing::ReadBytes(receiverFlash));
    // A download replaces chunks in place and neither adds nor drops any.
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [id, bytes] : after) {
      // For example, the second case clicks both boxes, so only the user chunk must equal the sent
      // bytes and the default chunk must be as before.
      const bool replaced =
          (id == kDefaultChunkId && c.sendsDefault) || (id == kUserChunkId && c.sendsUser);
      EXPECT_EQ(bytes, replaced ? sent.at(id) : before.at(id)) << std::hex << id;
    }
  }
}

TEST_F(TransferTest, CancelStopsAnUploadAndADownloadHalfWay) {
  // Passes the rate explicitly to the simulator as extra arguments.
  Receiver receiver(receiverFlash, {"--baud", "115200"});
  frame.StartUp();
  const std::string uploaded = files.File("uploaded.bin");
  QString uploadEnding, downloadEnding;
  AnswerInOrder({SaveTo(uploaded), CancelWhen(
                                       [](TransferDialog& dialog) {
                                         // Cancels as soon as the upload's step bar appears,
                                         // before a whole image has arrived.
                                         return dialog.Bar(JobStep::StartUploading)->isVisible();
                                       },
                                       &uploadEnding)});
  frame.Action("upload")->trigger();
  EXPECT_EQ(uploadEnding, "Cancelled: nothing was uploaded");
  // Cancelling before the end leaves no target file and no document open.
  EXPECT_FALSE(std::filesystem::exists(uploaded)) << "a new target is made only by a whole image";
  EXPECT_EQ(frame.windowTitle(), "Kestravin[*]");
  EXPECT_FALSE(frame.SaveGroupEnabled());

  const auto flash = testing::ReadBytes(receiverFlash);
  // downloadFile first asks for the image path through the save dialog, then for options. Cancel
  // comes once data is going to the receiver's SDRAM, which leaves the flash untouched.
  AnswerInOrder(
      {SaveTo(image.toStdString()), DownloadOptionsClicking(kNoBackupNorVerify),
       CancelWhen(
           [](TransferDialog& dialog) { return dialog.Bar(JobStep::DownloadToSdram)->isVisible(); },
           &downloadEnding)});
  frame.Action("downloadFile")->trigger();
  EXPECT_EQ(testing::ReadBytes(receiverFlash), flash);
  EXPECT_EQ(downloadEnding, "Cancelled: the receiver's flash is unchanged");

  // Once the burn runs, Cancel lets it finish and the ending says so.
  QString burnEnding;
  // This time Cancel waits for the burn bar. The burn still completes, so the default chunk
  // matches the image, and verification is not run.
  AnswerInOrder(
      {SaveTo(image.toStdString()), DownloadOptionsClicking(kNoBackupNorVerify),
       CancelWhen(
           [](TransferDialog& dialog) { return dialog.Bar(JobStep::BurnToFlash)->isVisible(); },
           &burnEnding)});
  frame.Action("downloadFile")->trigger();
  EXPECT_EQ(burnEnding, "Cancelled after the burn: the default database was burnt, not verified");
  EXPECT_EQ(Chunks(testing::ReadBytes(receiverFlash)).at(kDefaultChunkId),
            Chunks(testing::ReadBytes(image.toStdString())).at(kDefaultChunkId));
}

TEST_F(TransferTest, ADownloadWithBackupAndVerificationRunsEveryStepAndSaysHowItEnded) {
  const auto before = testing::ReadBytes(receiverFlash);
  Receiver receiver(receiverFlash);
  frame.StartUp();
  QString hint, backup, estimate;
  // Holds the last pace text seen on each of the three bars while it was visible.
  std::map<JobStep, QString> paces;  // each bar's rate and time left as last seen running
  std::vector<JobStep> finished;
  QString dialogEstimate, ending, question;
  const std::vector<JobStep> steps = {JobStep::TestSerialPort, JobStep::BackUpFlash,
                                      JobStep::CollectStbInfo, JobStep::DownloadToSdram,
                                      JobStep::BurnToFlash,    JobStep::AwaitReboot,
                                      JobStep::VerifyFlash};
  // Four steps in order: the save dialog, the options, the transfer dialog, and finally the burn
  // question answered with Burn.
  AnswerInOrder({SaveTo(image.toStdString()),
                 [&](QWidget* modal) {
                   ASSERT_NE(qobject_cast<DownloadOptionsDialog*>(modal), nullptr);
                   hint = modal->findChild<QLabel*>("hint")->text();
                   backup = modal->findChild<QLineEdit*>("backupPath")->text();
                   // Both chunks; the backup and the verification as offered: ticked.
                   for (QCheckBox* box : modal->findChildren<QCheckBox*>()) {
                     // Clicking only the user chunk leaves the default chunk on too, so both are
                     // sent. The backup and the verification stay as offered.
                     if (box->text() == "User Chunk") box->click();
                   }
                   estimate = modal->findChild<QLabel*>("estimate")->text();
                   qobject_cast<QDialog*>(modal)->accept();
                 },
                 [&](QWidget* modal) {
                   auto* dialog = qobject_cast<TransferDialog*>(modal);
                   ASSERT_NE(dialog, nullptr);
                   dialogEstimate = dialog->EstimateLine()->text();
                   auto* poll = new QTimer(dialog);
                   // Captures the test's locals by reference. Each tick copies the pace of
                   // whichever of the three bars is visible. Once the job has ended, it lists the
                   // steps whose finished label shows, records the ending, and closes.
                   QObject::connect(poll, &QTimer::timeout, dialog, [&, dialog] {
                     for (JobStep step :
                          {JobStep::BackUpFlash, JobStep::DownloadToSdram, JobStep::VerifyFlash}) {
                       if (dialog->Pace(step)->isVisible())
                         paces[step] = dialog->Pace(step)->text();
                     }
                     if (!dialog->JobFinished()) return;
                     for (JobStep step : steps) {
                       if (dialog->FinishedLabel(step)->isVisible()) finished.push_back(step);
                     }
                     ending = dialog->EndingLine()->text();
                     dialog->CancelButton()->click();
                   });
                   poll->start(5);
                 },
                 Press("Burn", &question)});
  frame.Action("downloadFile")->trigger();

  EXPECT_TRUE(hint.startsWith("Sends the ticked database chunks")) << hint.toStdString();
  EXPECT_TRUE(estimate.startsWith("Estimated time: about ")) << estimate.toStdString();
  EXPECT_TRUE(estimate.contains(" at 115200 baud ")) << estimate.toStdString();
  EXPECT_TRUE(estimate.contains("(backup ") && estimate.contains(", verification "));
  EXPECT_EQ(dialogEstimate.toStdString(), estimate.toStdString());
  // `finished` is filled in the order of `steps`, so this equality checks that all seven finished
  // labels showed, not the order in which they appeared.
  EXPECT_EQ(finished, steps);
  for (const auto& [step, pace] : paces) {
    // Each pace must end like "…/s, 2:05 left": a rate, then minutes and two-digit seconds.
    EXPECT_TRUE(QRegularExpression(R"(/s, \d+:\d\d left$)").match(pace).hasMatch())
        << StepLabel(step) << ": " << pace.toStdString();
  }
  // Exactly three entries means each of the backup, download and verify bars was seen running at
  // least once.
  EXPECT_EQ(paces.size(), 3u);
  EXPECT_EQ(ending, "Download finished: default and user database burnt, verified");
  // Between the backup and the burn: what the burn changes in the receiver's lineup.
  EXPECT_EQ(question.toStdString(),
            "The receiver's user database will change: 1 satellite changed. Burn?");

  // The backup is the flash as it was, in a dated file under the remembered folder.
  EXPECT_TRUE(QRegularExpression(R"(/backups/receiver-\d{8}-\d{6}\.bin$)").match(backup).hasMatch())
      << backup.toStdString();
  EXPECT_TRUE(backup.startsWith(QString::fromStdString(data.Path()) + "/Kestravin/backups/"))
      << backup.toStdString();
  EXPECT_EQ(testing::ReadBytes(backup.toStdString()), before);
  // The stored folder must be the backup's directory. For a path ending in
  // "/backups/receiver-….bin", left() keeps everything up to and including "/backups/".
  EXPECT_EQ(QSettings().value("Backup Folder").toString() + "/",
            backup.left(backup.lastIndexOf('/') + 1));
  EXPECT_EQ(Chunks(testing::ReadBytes(receiverFlash)).at(kUserChunkId),
            Chunks(testing::ReadBytes(image.toStdString())).at(kUserChunkId));
}

TEST_F(TransferTest, TheTransferLogIsOffUntilSetAndThenRecordsTheLineOfAnUpload) {
  Receiver receiver(receiverFlash);
  frame.StartUp();
  const std::string log = files.File("line.log");
  bool offAtFirst = false;
  AnswerInOrder({[&](QWidget* modal) {
    // The log dialog's only checked-state control is found with findChild; it must start off.
    auto* box = modal->findChild<QCheckBox*>();
    ASSERT_NE(box, nullptr);
    offAtFirst = !box->isChecked();
    box->click();
    modal->findChild<QLineEdit*>("logPath")->setText(QString::fromStdString(log));
    qobject_cast<QDialog*>(modal)->accept();
  }});
  frame.Action("transferLog")->trigger();
  EXPECT_TRUE(offAtFirst);
  EXPECT_TRUE(QSettings().value("Transfer Log").toBool());

  AnswerInOrder({SaveTo(files.File("uploaded.bin")), CloseWhenEnded()});
  frame.Action("upload")->trigger();
  const auto bytes = testing::ReadBytes(log);
  // Read as Latin-1, split into lines, with empty lines dropped.
  const QStringList lines =
      QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()), bytes.size())
          .split('\n', Qt::SkipEmptyParts);
  ASSERT_FALSE(lines.isEmpty());
  // Seconds with milliseconds, the direction, then two-digit lowercase hex bytes.
  const QRegularExpression time(R"(^\d+\.\d{3}$)"), hex("^[0-9a-f]{2}$");
  for (const QString& line : lines) {
    const QStringList words = line.split(' ');
    // More than two words means every line carries at least one byte after the time and direction.
    bool ok =
        words.size() > 2 && time.match(words[0]).hasMatch() && (words[1] == ">" || words[1] == "<");
    for (qsizetype k = 2; ok && k < words.size(); ++k)
      ok = hex.match(words[k]).hasMatch();
    EXPECT_TRUE(ok) << line.left(80).toStdString();
  }
  // The editor speaks first; the receiver's dump comes back.
  EXPECT_TRUE(lines.front().contains(" > "));
  EXPECT_GT(lines.filter(" < ").size(), 0);
}

TEST_F(TransferTest, AnUploadThatDoesNotOpenStillEnablesDownloadWhichFindsNoFile) {
  // Overwrites the receiver's flash before the simulator starts, so the upload yields a file the
  // editor reports as unrecognized.
  files.Write("receiver.bin", std::vector<std::uint8_t>(4096, 0x5A));
  Receiver receiver(receiverFlash);
  frame.StartUp();
  QString unrecognized, none;
  // The upload's dialog is closed once it has ended; then the open's message.
  AnswerInOrder({SaveTo(files.File("odd.bin")), CloseWhenEnded(), Press("OK", &unrecognized)});
  frame.Action("upload")->trigger();
  EXPECT_EQ(unrecognized, "Unrecognized file");
  EXPECT_EQ(frame.windowTitle(), "Kestravin - odd.bin[*]");
  // Download stays enabled after a failed open; triggering it then reports that no file is open.
  EXPECT_TRUE(frame.DownloadEnabled());
  AnswerInOrder({Press("OK", &none)});
  frame.Action("download")->trigger();
  EXPECT_EQ(none, "No File opened");
}

// Cancel on the question after the backup: nothing is sent, the backup stays, the flash is as
// it was.
TEST_F(TransferTest, ADownloadStopsAfterTheBackupWhenTheBurnIsCancelled) {
  const auto before = testing::ReadBytes(receiverFlash);
  Receiver receiver(receiverFlash);
  frame.StartUp();
  QString backup, question, details, ending;
  AnswerInOrder(
      {SaveTo(image.toStdString()),
       [&](QWidget* modal) {
         backup = modal->findChild<QLineEdit*>("backupPath")->text();
         // Turns the default chunk off, the user chunk on, and verification off, while the backup
         // stays ticked. So the job backs up, then asks before the burn.
         DownloadOptionsClicking({"Default Chunk", "User Chunk", "Verify after burning"})(modal);
       },
       CloseWhenEnded(&ending),
       [&](QWidget* modal) {
         // The question's details hold the change list, recorded before Cancel is pressed on the
         // question.
         details = qobject_cast<QMessageBox*>(modal)->detailedText();
         Press("Cancel", &question)(modal);
       }});
  frame.Action("downloadFile")->trigger();
  EXPECT_EQ(question.toStdString(),
            "The receiver's user database will change: 1 satellite changed. Burn?");
  EXPECT_TRUE(details.startsWith("user database: satellites: 0 added, 0 removed, 1 changed;"))
      << details.toStdString();
  EXPECT_TRUE(details.contains("~ satellite \"Thor 1W\"")) << details.toStdString();
  EXPECT_EQ(ending, "Cancelled: the receiver's flash is unchanged");
  // After Cancel on the question the flash is unchanged, and the backup made before it holds the
  // same bytes.
  EXPECT_EQ(testing::ReadBytes(receiverFlash), before);
  EXPECT_EQ(testing::ReadBytes(backup.toStdString()), before);
}

}  // namespace
}  // namespace kestravin
