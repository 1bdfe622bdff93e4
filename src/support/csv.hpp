// Comma-separated values as RFC 4180 defines them: fields separated by commas, records ended
// by CRLF (a bare LF, or a CR at the very end, is taken too), a field in double quotes when it
// holds a comma, a quote or a line break, a quote inside it doubled; a quote inside an unquoted
// field stands for itself. The text is UTF-8; a leading byte order mark, as spreadsheets write it,
// is skipped.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestravin {

struct CsvError {
  std::size_t line = 0;  // 1-based
  std::string what;
};

// Reads the records of a text one at a time, so that a long file costs one record at a time
// on top of its text.
class CsvReader {
 public:
  explicit CsvReader(std::string_view text);

  // The next record; false at the end of the text or at a fault, which Error() then tells.
  bool Next(std::vector<std::string>& fields);
  const std::optional<CsvError>& Error() const { return error_; }
  // The line the record Next() gave last started on.
  std::size_t RecordLine() const { return recordLine_; }

 private:
  bool ReadQuoted(std::string& field);
  bool ReadPlain(std::string& field);
  bool Fail(std::size_t line, std::string what);
  std::size_t LineEndAt(std::size_t pos) const;

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t line_ = 1;
  std::size_t recordLine_ = 0;
  std::optional<CsvError> error_;
};

// A field as it goes into a record: quoted only when it must be.
std::string CsvField(std::string_view field);
// Appends the fields as one record ended by CRLF.
void AppendCsvRecord(std::string& out, std::span<const std::string> fields);

}  // namespace kestravin
