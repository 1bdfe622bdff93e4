// Download: the chosen database chunks of an upgrade file into the receiver, which assembles
// a new image from them and its own other chunks, burns it and reboots. A Cancel sends the
// exit sequence so the receiver's monitor drops what it assembled.
#pragma once

#include <functional>
#include <string>

#include "link/transfer_job.hpp"
#include "support/prompter.hpp"

namespace kestravin {

class CancelToken;

struct DownloadRequest {
  std::string filePath;
  ChunkChoice chunks;
  LinkSettings link;
  // When named: the receiver's whole flash is dumped and written here, atomically, before
  // anything is sent for burning; without it nothing is burnt.
  std::string backupPath = {};
  // After the reboot: wait for the receiver to answer again, dump its flash and compare each
  // chosen chunk with the file's, byte for byte.
  bool verify = false;
  // With a backup: called once it is written, before anything is sent for burning. False
  // stops the download there, the flash unchanged and the backup kept.
  std::function<bool(const std::string& backup_path)> beforeBurn = {};
};

JobResult RunDownload(const DownloadRequest& request, Prompter& prompter,
                      const JobCallbacks& callbacks, const CancelToken& cancel);

}  // namespace kestravin
