/*
 * Turns template header text into a RecordTemplate. The text is cleaned of comments, the
 * statements of each of the four marked bodies are collected, and each statement becomes a
 * FieldDef through type-word, declarator and annotation parsing. Each layout is then bit-placed
 * and, except for the default service, given its column list before it is stored. All parsing
 * happens into a local template, so the caller's template changes only when every kind succeeds.
 */
#include "template/template_parser.hpp"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "support/file_io.hpp"
#include "template/parse_number.hpp"
#include "template/template_text.hpp"

namespace kestravin {
namespace {

constexpr std::size_t kMaxNameBytes = 255;
constexpr const char* kKindNames[kNodeKindCount] = {"transponder", "satellite", "service",
                                                    "default service"};

struct TypeWord {
  std::string_view word;
  int width;
};

// Matched by prefix in this order; the width is the field's bit count for a plain declaration, so
// "UINT16 id" gives 16.
constexpr std::array<TypeWord, 7> kTypeWords = {{{"UINT32", 32},
                                                 {"UINT16", 16},
                                                 {"UINT8", 8},
                                                 {"char", 8},
                                                 {"short", 16},
                                                 {"int", 32},
                                                 {"long", 32}}};
constexpr std::array<TypeWord, 4> kUnsignedWords = {
    {{"char", 8}, {"short", 16}, {"int", 32}, {"long", 32}}};

// Names are kept to 255 bytes, cut before a whole character.
std::string CutName(std::string_view name) {
  if (name.size() <= kMaxNameBytes) return std::string(name);
  std::size_t end = kMaxNameBytes;
  // Backs up over UTF-8 continuation bytes (10xxxxxx) so the cut falls before a lead byte; a
  // multi-byte character spanning byte 255 is dropped whole.
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
    --end;
  return std::string(name.substr(0, end));
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back()))
    s.remove_suffix(1);
  return s;
}

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsBlank(s.front()))
    s.remove_prefix(1);
  return s;
}

std::size_t FindBlank(std::string_view s, std::size_t from = 0) {
  for (std::size_t i = from; i < s.size(); ++i) {
    if (IsBlank(s[i])) return i;
  }
  return std::string_view::npos;
}

// The leading type word: its width and the declarator text after it, or nothing.
struct TypeAndDeclarator {
  int width = 0;
  std::string_view declarator;
};

std::optional<TypeAndDeclarator> SplitType(std::string_view s) {
  for (const TypeWord& t : kTypeWords) {
    if (!s.starts_with(t.word)) continue;
    // The declarator is everything after the first blank, so the type word must be followed by a
    // blank; "int" alone gives nothing.
    const std::size_t blank = FindBlank(s);
    if (blank == std::string_view::npos) return std::nullopt;
    return TypeAndDeclarator{t.width, s.substr(blank + 1)};
  }
  if (!s.starts_with("unsigned")) return std::nullopt;
  const std::size_t first = FindBlank(s);
  if (first == std::string_view::npos) return std::nullopt;
  std::size_t second_word = first;
  while (second_word < s.size() && IsBlank(s[second_word]))
    ++second_word;
  const std::string_view second = s.substr(second_word);
  for (const TypeWord& t : kUnsignedWords) {
    if (!second.starts_with(t.word)) continue;
    const std::size_t blank = FindBlank(second);
    if (blank == std::string_view::npos) return std::nullopt;
    return TypeAndDeclarator{t.width, second.substr(blank + 1)};
  }
  return std::nullopt;
}

// The identifier of a declarator and its element count (1 when it is no array).
bool SplitIdentifier(std::string_view text, bool annotated, std::string& name,
                     std::int64_t& count) {
  std::string id(text);
  // Starting at 1 keeps a blank at the very start from ending the identifier; a later blank splits
  // it, and only the rest up to the first ']' rejoins, so "tab [4] x" becomes "tab[4]".
  if (const std::size_t blank = FindBlank(text, 1); blank != std::string_view::npos) {
    id = std::string(text.substr(0, blank));
    const std::string_view rest = text.substr(blank);
    if (const std::size_t close = rest.find(']'); close != std::string_view::npos) {
      id += TrimLeft(rest.substr(0, close + 1));
    }
  }
  if (const std::size_t colon = id.find(':'); colon != std::string::npos && colon >= 1) {
    id.resize(colon);
  }
  if (annotated) {
    if (const std::size_t note = id.find("/*#"); note != std::string::npos && note >= 1) {
      id.resize(note);
    }
  }
  count = 1;
  if (const std::size_t open = id.find('['); open != std::string::npos) {
    const std::size_t close = id.find(']', open);
    if (close == std::string::npos) return false;
    // The element count is read with ParseNumber, so "[0x10]" counts 16 and "[-1]" counts 0; a '['
    // without a ']' fails the statement.
    count = ParseNumber(std::string_view(id).substr(open + 1, close - open - 1));
    id.resize(open);
  }
  name = std::string(Trim(id));
  return true;
}

// Applies the items of an annotation ("key:value|key:value") to the field.
void ApplyAnnotation(std::string_view note, FieldDef& field, Prompter& prompter) {
  bool quoted = false;
  int braces = 0;
  std::size_t start = 0;
  bool comment_seen = false;  // a '|' after "//" no longer separates items
  // Runs one index past the end so that the last item, which has no '|' after it, is handled by
  // the same code.
  for (std::size_t i = 0; i <= note.size(); ++i) {
    const bool end = i == note.size();
    if (!end) {
      const char c = note[i];
      if (c == '"') quoted = !quoted;
      if (!quoted && c == '{') ++braces;
      if (!quoted && c == '}') --braces;
      // Once "//" is seen, no later '|' separates items, so the remaining text joins the current
      // item.
      if (note.substr(i, 2) == "//") comment_seen = true;
      if (c != '|' || quoted || braces != 0 || comment_seen) continue;
    }
    const std::string_view item = Trim(note.substr(start, i - start));
    const std::size_t colon = item.find(':');
    // A malformed item shows the rest of the note with " error" and stops: items after it are not
    // applied, while those before it already have been.
    if (item.empty() || colon == std::string_view::npos || colon == 0) {
      prompter.ShowMessage(std::string(note.substr(start)) + " error");
      return;
    }
    const std::string_view key = Trim(item.substr(0, colon));
    const std::string_view value = Trim(item.substr(colon + 1));
    // Unknown keys and any type other than "string" are ignored; pos and masked are read with
    // ParseNumber, so "pos: 3" gives 3.
    if (key == "name" && !value.empty()) {
      field.name = CutName(value);
    } else if (key == "type" && value == "string") {
      field.valueKind = static_cast<std::int32_t>(ValueKind::String);
    } else if (key == "pos") {
      field.pos = ParseNumber(value);
    } else if (key == "masked") {
      field.masked = ParseNumber(value);
    }
    start = i + 1;
    if (end) return;
  }
}

std::optional<std::string_view> AnnotationOf(std::string_view s, std::size_t& note_at) {
  note_at = s.find("/*#");
  if (note_at == std::string_view::npos) return std::nullopt;
  const std::size_t close = s.find("@*/", note_at + 3);
  if (close == std::string_view::npos) return std::nullopt;
  return TrimLeft(s.substr(note_at + 3, close - note_at - 3));
}

}  // namespace

bool ParseStatement(std::string_view statement, FieldDef& field, Prompter& prompter) {
  std::size_t skip = 0;
  while (skip < statement.size() && IsSkippable(statement[skip]))
    ++skip;
  const std::string_view s = statement.substr(skip);
  if (s.empty()) return false;

  std::size_t note_at = std::string_view::npos;
  const std::optional<std::string_view> note = AnnotationOf(s, note_at);
  // A ':' or '[' counts only when it lies before the annotation, so the colon in "pos:3" does not
  // make a bitfield.
  const auto before_note = [&](std::size_t at) { return !note || at < note_at; };
  const std::size_t colon = s.find(':');
  const bool bitfield = colon != std::string_view::npos && before_note(colon);
  const std::size_t bracket = s.find('[');
  const bool array = !bitfield && bracket != std::string_view::npos && before_note(bracket);

  const std::optional<TypeAndDeclarator> type = SplitType(s);
  if (!type) return false;
  std::string name;
  std::int64_t count = 1;
  if (!SplitIdentifier(type->declarator, note.has_value(), name, count)) return false;
  // For example, "UINT32 flags : 3" is a bitfield of width 3, while "UINT16 tab[4]" has width 16,
  // count 4 and a total of 64 bits.
  const std::int64_t width = bitfield ? ParseNumber(s.substr(colon + 1)) : type->width;
  if (width <= 0) return false;
  const std::int64_t total = array ? width * count : width;
  // Totals above INT32_MAX bits are rejected so that the int32 fields below cannot overflow; a
  // negative count makes total negative and is rejected too.
  if (total < 0 || total > std::numeric_limits<std::int32_t>::max()) return false;

  field = FieldDef{};
  field.name = CutName(name);
  field.valueKind = static_cast<std::int32_t>(array ? ValueKind::Array : ValueKind::Number);
  field.unitWidth = static_cast<std::int32_t>(width);
  field.totalWidth = static_cast<std::int32_t>(total);
  // The annotation is applied last, so its name and string type override the declared ones, and it
  // is the only source of a column position.
  if (note && !note->empty()) ApplyAnnotation(*note, field, prompter);
  return true;
}

bool ParseTemplateText(std::string_view text, RecordTemplate& out, Prompter& prompter,
                       std::string* reason) {
  const auto fail = [&](std::string why) {
    if (reason != nullptr) *reason = std::move(why);
    return false;
  };
  // Every body must be found and non-empty before any statement is parsed, so a missing marker is
  // reported ahead of a bad field.
  const std::string cleaned = CleanTemplateText(text);
  std::array<std::vector<std::string>, kNodeKindCount> bodies;
  for (const NodeKind kind : kNodeKinds) {
    auto statements = BodyStatements(cleaned, RecordTemplate::kMarkers[KindIndex(kind)]);
    if (!statements) {
      return fail(std::string("no structure body after the marker ") +
                  RecordTemplate::kMarkers[KindIndex(kind)]);
    }
    if (statements->empty())
      return fail(std::string("the ") + kKindNames[KindIndex(kind)] + " body declares nothing");
    bodies[KindIndex(kind)] = std::move(*statements);
  }

  RecordTemplate parsed;
  for (const NodeKind kind : kNodeKinds) {
    NodeLayout layout;
    for (const std::string& statement : bodies[KindIndex(kind)]) {
      FieldDef field;
      if (!ParseStatement(statement, field, prompter)) {
        return fail(std::string("cannot declare a ") + kKindNames[KindIndex(kind)] +
                    " field from \"" + statement + "\"");
      }
      layout.fields.push_back(std::move(field));
    }
    // Bits are placed in declaration order before columns are built; the default service layout
    // gets no column list and so needs no positions.
    layout.PlaceBits();
    if (HasColumnList(kind) && !layout.RebuildColumns()) {
      return fail(std::string("the ") + kKindNames[KindIndex(kind)] +
                  " layout has no column positions");
    }
    // SetLayout also stores the record size, which is 0 when the widths do not add up to whole
    // bytes; the parse does not reject that.
    parsed.SetLayout(kind, std::move(layout));
  }
  out = std::move(parsed);
  return true;
}

bool ParseTemplate(const std::string& path, RecordTemplate& out, Prompter& prompter,
                   std::string* reason) {
  if (path.empty()) {
    if (reason != nullptr) *reason = "no template file given";
    return false;
  }
  std::vector<std::uint8_t> bytes;
  if (IoResult read = ReadWholeFile(path, bytes); !read) {
    if (reason != nullptr) *reason = read.reason;
    return false;
  }
  return ParseTemplateText(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), out, prompter,
      reason);
}

}  // namespace kestravin
