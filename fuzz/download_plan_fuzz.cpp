// An upgrade file and a receiver's information reply, both from outside: the file's chunk
// table, the chunk choice and the plan must stay inside what they were given. The input is
// a 2-byte big-endian length, that many bytes of information payload, then the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "link/download_plan.hpp"
#include "link/stb_info.hpp"
#include "support/byte_order.hpp"

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestravin;
  if (size < 2) return 0;
  const std::span<const std::uint8_t> input(data, size);
  const std::size_t info_size = std::min<std::size_t>(LoadBe16(data), size - 2);
  const auto payload = input.subspan(2, info_size);
  const auto file = input.subspan(2 + info_size);

  FileChunkTable table = ReadFileChunkTable(file);
  Require(table.entries.size() <= kMaxFileChunks);
  Require(table.problem == FileTableProblem::None || table.entries.empty());
  SelectChunks(table, {true, true});
  Require(table.entries.empty() || !table.entries[0].selected);

  const auto info = ParseStbInfo(payload);
  if (!info) return 0;
  Require(info->chunks.size() == (payload.size() - 2) / 128);
  const DownloadPlan plan = BuildPlan(table, *info);
  Require(plan.entries.size() == info->chunks.size());
  for (const PlanEntry& entry : plan.entries) {
    const std::size_t limit =
        entry.kind == PlanKind::Move ? info->chunks.size() : table.entries.size();
    Require(entry.index < limit);
  }
  for (std::size_t missing : plan.missing)
    Require(missing < table.entries.size());
  (void)PlanFits(plan, *info);
  return 0;
}
