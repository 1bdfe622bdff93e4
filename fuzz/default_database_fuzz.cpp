// A default database from arbitrary bytes, loaded with the bundled template; what loads is
// generated again, both forms, into a file buffer.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "database/default_database.hpp"
#include "image/chunk_header.hpp"
#include "sample_template.hpp"
#include "silent_prompter.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestravin;
  const RecordTemplate& tmpl = fuzz::SampleTemplate();
  fuzz::SilentPrompter prompter;
  ChannelDatabase db(prompter);
  db.Template() = tmpl;
  db.ResetDatabase();
  db.Image().create_empty_header(0x10000);
  db.EnsureRoots();
  if (!LoadDefaultDatabase(db, std::span(data, size))) return 0;
  for (bool without_order : {false, true}) {
    db.view.withoutOrder = without_order;
    std::vector<std::uint8_t> buffer(0x8000, 0);
    const auto header = EncodeChunkHeader(GeneratedDefaultDbHeader());
    std::copy(header.begin(), header.end(), buffer.begin());
    GenerateDefaultDatabase(db, buffer);
  }
  return 0;
}
