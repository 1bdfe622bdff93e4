/*
 * Maps each job step to the label the dialog shows for it; the jobs report steps through
 * JobCallbacks, and the front end looks the text up here.
 */
#include "link/transfer_job.hpp"

namespace kestravin {

std::string_view StepLabel(JobStep step) {
  switch (step) {
    case JobStep::TestSerialPort:
      return "Test serial port status";
    case JobStep::StartUploading:
      return "Start uploading";
    case JobStep::ParsingUserDb:
      return "Parsing user database ...";
    case JobStep::CollectStbInfo:
      return "Collect STB information";
    case JobStep::DownloadToSdram:
      return "Downloading to sdram";
    case JobStep::BurnToFlash:
      return "Burning to flash";
    case JobStep::BackUpFlash:
      return "Backing up the receiver's flash";
    case JobStep::AwaitReboot:
      return "Waiting for the receiver to restart";
    case JobStep::VerifyFlash:
      return "Verifying the burnt chunks";
  }
  // Reached only for a value outside the enumerators, such as a cast integer, and the empty view
  // then shows no label.
  return {};
}

}  // namespace kestravin
