// A whole flash image from arbitrary bytes, opened as the editor opens a *.bin through each
// database (default and user) with the bundled template; "All Services" is filled and shown,
// then Save puts both databases back into the image in memory.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "document/channel_document.hpp"
#include "listing/service_list.hpp"
#include "sample_template.hpp"
#include "silent_prompter.hpp"

namespace {

using namespace kestravin;

constexpr std::size_t kMaxImage = 2 * 1024 * 1024;

// Answers the chunk choice: `open` when a file is opened, both databases when it is saved.
class ChunkPrompter : public fuzz::SilentPrompter {
 public:
  explicit ChunkPrompter(ChunkChoice open) : open_(open) {}

 protected:
  std::optional<ChunkChoice> Chunks(std::string_view caption, ChunkChoice, bool) override {
    if (caption == "Load database config") return open_;
    return ChunkChoice{true, true};
  }

 private:
  ChunkChoice open_;
};

// The open flow reads a file by its name: one scratch *.bin per process, rewritten per input.
class ScratchImage {
 public:
  ScratchImage() {
    const char* dir = std::getenv("TMPDIR");
    path_ = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") +
            "/kestravin-image-fuzz-XXXXXX.bin";
    fd_ = ::mkstemps(path_.data(), 4);
    if (fd_ < 0) std::abort();
  }
  ~ScratchImage() {
    ::close(fd_);
    ::unlink(path_.c_str());
  }

  const std::string& Write(const std::uint8_t* data, std::size_t size) {
    if (::ftruncate(fd_, 0) != 0) std::abort();
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
      if (n <= 0) std::abort();
      done += static_cast<std::size_t>(n);
    }
    return path_;
  }

 private:
  std::string path_;
  int fd_ = -1;
};

void OpenShowAndSave(const std::string& path, ChunkChoice open) {
  ChunkPrompter prompter(open);
  ChannelDocument doc(prompter);
  ChannelDatabase& db = doc.Database();
  db.Template() = fuzz::SampleTemplate();
  if (doc.Open(path) != OpenedAs::Image) return;
  ServiceList list(db);
  list.BuildColumns(NodeKind::Service);
  list.FillServiceList(db.Navigator().FindRoot(TreeItemKind::AllServicesRoot));
  for (int row = 0; row < list.RowCount(); ++row)
    list.Cells(row);
  doc.SaveImageToMemory();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxImage) return 0;
  static ScratchImage scratch;
  const std::string& path = scratch.Write(data, size);
  OpenShowAndSave(path, ChunkChoice{true, false});
  OpenShowAndSave(path, ChunkChoice{false, true});
  return 0;
}
