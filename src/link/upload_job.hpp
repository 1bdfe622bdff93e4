// Upload: the receiver's whole flash into a file. The target is created empty first; the
// image is written, atomically, only once its CRC matched.
#pragma once

#include <string>

#include "link/transfer_job.hpp"

namespace kestravin {

class CancelToken;
class Prompter;

struct UploadRequest {
  std::string targetPath;
  LinkSettings link;
};

JobResult RunUpload(const UploadRequest& request, Prompter& prompter, const JobCallbacks& callbacks,
                    const CancelToken& cancel);

}  // namespace kestravin
