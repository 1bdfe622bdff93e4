// kestravin-stbsim: a simulated receiver on a pseudo-terminal, for the editor's link.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "fault.hpp"
#include "flash_type.hpp"
#include "receiver_monitor.hpp"
#include "simulator.hpp"
#include "support/file_io.hpp"
#include "support/memory_guard.hpp"
#include "support/version.hpp"

namespace {

using namespace kestravin;
using namespace kestravin::stbsim;

std::string FaultHelp() {
  std::string text = "Faults (--fault KIND, may be repeated):\n";
  for (const auto& info : AllFaults()) {
    text += "  " + std::string(info.name) + "\n      " + std::string(info.effect) + "\n";
  }
  return text;
}

int Run(int argc, char** argv) {
  CLI::App app{
      "A simulated receiver: serves the receiver's command monitor on a pseudo-terminal whose "
      "device path it prints on the first line of stdout. FILE is its flash; a finished burn "
      "writes the new image back to it. It ends at the exit sequence or a reboot (unless "
      "--keep-running), and at SIGTERM, SIGINT or SIGHUP.",
      "kestravin-stbsim"};
  std::string flashPath;
  unsigned flashType = 0;
  unsigned baud = 0;
  bool keepRunning = false;
  std::string recordPath;
  std::vector<std::string> faultNames;
  app.set_version_flag("--version", std::string("kestravin-stbsim ") + kProgramVersion,
                       "Show the version and exit");
  app.add_option("--flash", flashPath, "The receiver's flash image")->required();
  auto* typeOption =
      app.add_option("--flash-type", flashType,
                     "Flash type code to report (default: the smallest flash that holds FILE: "
                     "1 for 512 KiB, 3 for 1 MiB, 5 for 2 MiB); 0 or 17 and above report an "
                     "unknown type as given")
          ->check(CLI::Range(0u, 255u));
  app.add_option("--baud", baud,
                 "Pace the line at this rate, 11 bits a byte (8E1), both ways; default: "
                 "unpaced")
      ->check(CLI::Range(1u, 4000000u));
  app.add_option("--fault", faultNames, "Inject a fault (see below)")
      ->check([](const std::string& name) {
        return ParseFault(name) ? std::string() : "unknown fault \"" + name + "\"";
      });
  app.add_flag("--keep-running", keepRunning,
               "After a reboot or the exit sequence, wait for the next session instead of ending");
  app.add_option("--record", recordPath,
                 "When the simulator ends, write every byte it read from the line (>) and wrote "
                 "to it (<) to FILE, in the format of kestravin-cli's --log");
  app.footer(FaultHelp());
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }

  std::vector<std::uint8_t> flash;
  if (const auto read = ReadWholeFile(flashPath, flash); !read) {
    std::fprintf(stderr, "kestravin-stbsim: %s\n", read.reason.c_str());
    return 1;
  }
  MonitorOptions options;
  if (typeOption->count() > 0) {
    options.flashType = flashType;
  } else if (const auto smallest = SmallestFlashTypeFor(flash.size())) {
    options.flashType = *smallest;
  } else {
    std::fprintf(stderr, "kestravin-stbsim: \"%s\" is larger than the largest flash (2 MiB)\n",
                 flashPath.c_str());
    return 1;
  }
  options.flashSize = FlashSizeOfType(options.flashType).value_or(kLargestFlashSize);
  for (const auto& name : faultNames)
    options.faults.Add(*ParseFault(name));

  ReceiverMonitor monitor(
      std::move(flash), options, [&flashPath](std::span<const std::uint8_t> image) {
        const auto written = WriteFileAtomically(flashPath, image);
        if (!written) {
          std::fprintf(stderr, "kestravin-stbsim: %s\n", written.reason.c_str());
        }
        return written.ok;
      });
  LineLog record;
  const int status = RunSimulator(
      monitor, SimulatorOptions{baud, keepRunning, recordPath.empty() ? nullptr : &record});
  if (!recordPath.empty()) {
    const std::string& text = record.Text();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (const auto written = WriteFileAtomically(recordPath, {bytes, text.size()}); !written) {
      std::fprintf(stderr, "kestravin-stbsim: %s\n", written.reason.c_str());
      return 1;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  return kestravin::RunGuardingMemory([argc, argv] { return Run(argc, argv); }, std::cerr);
}
