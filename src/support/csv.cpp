#include "support/csv.hpp"

#include <algorithm>

namespace kestravin {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

}  // namespace

CsvReader::CsvReader(std::string_view text) : text_(text) {
  if (text_.starts_with(kBom)) pos_ = kBom.size();
}

// CRLF, LF, or a CR that ends the text, as some writers leave it; 0 for none.
std::size_t CsvReader::LineEndAt(std::size_t pos) const {
  if (pos >= text_.size()) return 0;
  if (text_[pos] == '\n') return 1;
  if (text_[pos] != '\r') return 0;
  if (pos + 1 == text_.size()) return 1;
  return text_[pos + 1] == '\n' ? 2 : 0;
}

bool CsvReader::Fail(std::size_t line, std::string what) {
  error_ = CsvError{line, std::move(what)};
  return false;
}

bool CsvReader::Next(std::vector<std::string>& fields) {
  // The strings of the last record are written over, so that a long file reuses their room.
  std::size_t count = 0;
  if (error_ || pos_ >= text_.size()) {
    fields.clear();
    return false;
  }
  recordLine_ = line_;
  for (;;) {
    if (count == fields.size()) fields.emplace_back();
    std::string& field = fields[count++];
    field.clear();
    const bool read =
        pos_ < text_.size() && text_[pos_] == '"' ? ReadQuoted(field) : ReadPlain(field);
    if (!read) {
      fields.clear();
      return false;
    }
    if (pos_ < text_.size() && text_[pos_] == ',') {
      ++pos_;
      continue;
    }
    // ReadQuoted and ReadPlain stop only before a comma, a line end or the end of the text.
    if (pos_ < text_.size()) {
      pos_ += LineEndAt(pos_);
      ++line_;
    }
    fields.resize(count);
    return true;
  }
}

bool CsvReader::ReadQuoted(std::string& field) {
  const std::size_t opened = line_;
  ++pos_;
  for (;;) {
    const std::size_t quote = text_.find('"', pos_);
    if (quote == std::string_view::npos) {
      return Fail(opened, "a quoted field is not closed before the end of the file");
    }
    const std::string_view part = text_.substr(pos_, quote - pos_);
    line_ += static_cast<std::size_t>(std::ranges::count(part, '\n'));
    field.append(part);
    pos_ = quote + 1;
    if (pos_ < text_.size() && text_[pos_] == '"') {
      field += '"';
      ++pos_;
      continue;
    }
    break;
  }
  if (pos_ >= text_.size() || text_[pos_] == ',' || LineEndAt(pos_) > 0) return true;
  return Fail(line_, "text after the closing quote of a field");
}

bool CsvReader::ReadPlain(std::string& field) {
  // A quote inside an unquoted field is taken as it stands, as the conformance set wants.
  const std::size_t end = std::min(text_.find_first_of(",\r\n", pos_), text_.size());
  field.assign(text_.substr(pos_, end - pos_));
  pos_ = end;
  if (end == text_.size() || text_[end] == ',' || LineEndAt(end) > 0) return true;
  return Fail(line_, "a carriage return that does not end a line");
}

std::string CsvField(std::string_view field) {
  // A leading byte order mark is quoted too, so that a reader never takes it for the file's.
  if (field.find_first_of(",\"\r\n") == std::string_view::npos && !field.starts_with(kBom)) {
    return std::string(field);
  }
  std::string quoted = "\"";
  for (const char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

void AppendCsvRecord(std::string& out, std::span<const std::string> fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    out += CsvField(fields[i]);
  }
  out += "\r\n";
}

}  // namespace kestravin
