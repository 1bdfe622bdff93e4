#include "template/template_text.hpp"

#include "template/parse_number.hpp"

namespace kestravin {
namespace {

bool At(std::string_view s, std::size_t i, std::string_view what) {
  return s.substr(i, what.size()) == what;
}

// A double quote toggles the quoted state unless a backslash escapes it.
bool IsQuote(std::string_view s, std::size_t i) {
  return s[i] == '"' && (i == 0 || s[i - 1] != '\\');
}

std::string_view SkipLeading(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && IsSkippable(s[i]))
    ++i;
  return s.substr(i);
}

// One line up to its first "//" outside quotes and outside a block comment; the block
// comment state runs on from line to line.
std::string_view CutLineComment(std::string_view line, bool& in_block) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (IsQuote(line, i)) {
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (in_block && At(line, i, "*/")) {
      in_block = false;
      ++i;
    } else if (!in_block && At(line, i, "/*")) {
      in_block = true;
      ++i;
    } else if (!in_block && At(line, i, "//")) {
      return line.substr(0, i);
    }
  }
  return line;
}

// Drops "/*...*/" comments that are not "/*#" markers or annotations; such a comment ends
// at the first "*/" that is not "@*/" and that lies outside quotes.
std::string DropBlockComments(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool quoted = false;
  bool in_comment = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsQuote(text, i)) quoted = !quoted;
    if (in_comment) {
      if (!quoted && At(text, i, "*/") && (i == 0 || text[i - 1] != '@')) {
        in_comment = false;
        ++i;
      }
      continue;
    }
    if (!quoted && At(text, i, "/*") && !At(text, i + 2, "#")) {
      in_comment = true;
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace

std::string CleanTemplateText(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  bool in_block = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    kept += CutLineComment(line, in_block);
    kept += '\n';
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return DropBlockComments(kept);
}

std::optional<std::vector<std::string>> BodyStatements(std::string_view cleaned,
                                                       std::string_view marker) {
  const std::size_t at = cleaned.find(marker);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = SkipLeading(cleaned.substr(at + marker.size()));
  const std::size_t brace = rest.find('{');
  if (brace != std::string_view::npos) {
    if (brace >= 2) return std::nullopt;
    rest = SkipLeading(rest.substr(brace + 1));
  }
  const std::size_t close = rest.find('}');
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view body = rest.substr(0, close);

  std::vector<std::string> statements;
  for (std::size_t semi = body.find(';'); semi != std::string_view::npos; semi = body.find(';')) {
    statements.emplace_back(body.substr(0, semi));
    body = SkipLeading(body.substr(semi + 1));
  }
  return statements;
}

}  // namespace kestravin
