// CSV records from arbitrary bytes; every record read is written again and must read back
// the same, so that what the writer quotes and what the reader unquotes agree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "support/csv.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestravin;
  CsvReader reader(std::string_view(reinterpret_cast<const char*>(data), size));
  std::string written;
  std::vector<std::vector<std::string>> records;
  for (std::vector<std::string> fields; reader.Next(fields);) {
    if (reader.Error()) std::abort();
    AppendCsvRecord(written, fields);
    records.push_back(fields);
  }
  if (reader.Error() && reader.Error()->line == 0) std::abort();
  CsvReader again(written);
  std::size_t i = 0;
  for (std::vector<std::string> fields; again.Next(fields); ++i) {
    if (i >= records.size() || fields != records[i]) std::abort();
  }
  if (again.Error() || i != records.size()) std::abort();
  return 0;
}
