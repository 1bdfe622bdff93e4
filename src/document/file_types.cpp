#include "document/file_types.hpp"

namespace kestravin {
namespace {

// The text after the first `open` up to the following `close` (or to the end); empty when
// there is no `open`.
std::string Between(std::string_view text, char open, char close) {
  const std::size_t begin = text.find(open);
  if (begin == std::string_view::npos) return {};
  const std::size_t end = text.find(close, begin + 1);
  return std::string(text.substr(begin + 1, end == std::string_view::npos ? end : end - begin - 1));
}

// Reads one entry from `pos` on and leaves `pos` after its closing "|" (or at the end).
std::string NextEntry(std::string_view filter, std::size_t& pos) {
  std::string entry;
  if (filter[pos] == '"') {
    const std::size_t close = filter.find('"', pos + 1);
    if (close == std::string_view::npos) {
      entry = filter.substr(pos + 1);
      pos = filter.size();
      return entry;
    }
    entry = filter.substr(pos + 1, close - pos - 1);
    pos = close + 1;
  }
  const std::size_t bar = filter.find('|', pos);
  const std::size_t end = bar == std::string_view::npos ? filter.size() : bar;
  entry += filter.substr(pos, end - pos);
  pos = bar == std::string_view::npos ? filter.size() : bar + 1;
  return entry;
}

FileType MakeType(std::string entry) {
  FileType type;
  type.pattern = Between(entry, '(', ')');
  if (!type.pattern.empty()) type.extension = type.pattern.substr(1);
  type.description = std::move(entry);
  return type;
}

}  // namespace

std::vector<FileType> ParseFileTypes(std::string_view filter) {
  std::vector<FileType> types;
  std::size_t pos = 0;
  while (pos < filter.size() && types.size() < kMaxFileTypes)
    types.push_back(MakeType(NextEntry(filter, pos)));
  return types;
}

std::string InitialFileName(const std::vector<FileType>& types) {
  if (types.empty()) return {};
  return "*" + types.front().extension;
}

std::string ExtensionOfDescription(std::string_view description) {
  return Between(description, '*', ')');
}

std::string RewriteFileName(std::string_view name, std::string_view extension) {
  if (name.empty()) return "*" + std::string(extension);
  const std::size_t dot = name.find('.');
  return std::string(name.substr(0, dot)) + std::string(extension);
}

}  // namespace kestravin
