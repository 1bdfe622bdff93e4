/*
 * Serializes a RecordTemplate's node layouts into a flat little-endian byte format, reads them
 * back, and wraps both with file I/O and user messages. Each section holds a length-prefixed
 * marker naming the node kind, a 16-bit field count, and for each field a length-prefixed name
 * followed by seven 32-bit integers. PutSection and ReadSection/ReadFieldRecord must keep that
 * order in step. Saving refuses a template missing any table layout. Loading clears those layouts
 * first, then applies sections until the bytes end or one is damaged.
 */
#include "template/compiled_template.hpp"

#include <optional>

#include "support/byte_order.hpp"
#include "support/byte_reader.hpp"
#include "support/file_io.hpp"

namespace kestravin {
namespace {

// The reader treats a marker length outside 1..kMaxMarkerLength, or a name length above
// kMaxNameLength, as damage.
constexpr std::uint16_t kMaxMarkerLength = 1023;
constexpr std::uint16_t kMaxNameLength = 255;

void PutLe16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.resize(out.size() + 2);
  StoreLe16(out.data() + out.size() - 2, v);
}

void PutLe32(std::vector<std::uint8_t>& out, std::int32_t v) {
  out.resize(out.size() + 4);
  StoreLe32(out.data() + out.size() - 4, static_cast<std::uint32_t>(v));
}

void PutText(std::vector<std::uint8_t>& out, std::string_view text) {
  PutLe16(out, static_cast<std::uint16_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

void PutSection(std::vector<std::uint8_t>& out, NodeKind kind, const NodeLayout& layout) {
  PutText(out, RecordTemplate::kMarkers[KindIndex(kind)]);
  PutLe16(out, static_cast<std::uint16_t>(layout.fields.size()));
  for (const FieldDef& f : layout.fields) {
    // The name is cut to the length the reader accepts, and the seven integers are written in the
    // same order ReadFieldRecord reads them back.
    PutText(out, std::string_view(f.name).substr(0, kMaxNameLength));
    for (std::int32_t v :
         {f.valueKind, f.masked, f.pos, f.unitWidth, f.totalWidth, f.bitOffset, f.wordIndex}) {
      PutLe32(out, v);
    }
  }
}

bool ReadText(ByteReader& in, std::uint16_t length, std::string& out) {
  std::span<const std::uint8_t> bytes;
  if (!in.ReadBytes(length, bytes)) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

std::optional<FieldDef> ReadFieldRecord(ByteReader& in) {
  std::uint16_t length = 0;
  FieldDef f;
  if (!in.ReadLe16(length) || length > kMaxNameLength || !ReadText(in, length, f.name)) {
    return std::nullopt;
  }
  // Each value was stored as its unsigned bits and is reinterpreted here, so negative values such
  // as -1 survive the round trip.
  for (std::int32_t* v :
       {&f.valueKind, &f.masked, &f.pos, &f.unitWidth, &f.totalWidth, &f.bitOffset, &f.wordIndex}) {
    std::uint32_t raw = 0;
    if (!in.ReadLe32(raw)) return std::nullopt;
    *v = static_cast<std::int32_t>(raw);
  }
  return f;
}

std::optional<NodeKind> KindOfMarker(std::string_view marker) {
  for (const NodeKind kind : kNodeKinds) {
    if (marker == RecordTemplate::kMarkers[KindIndex(kind)]) return kind;
  }
  return std::nullopt;
}

// One section into the template; false at damage or at the end of the bytes.
bool ReadSection(ByteReader& in, RecordTemplate& tmpl) {
  std::uint16_t marker_length = 0;
  std::string marker;
  std::uint16_t count = 0;
  if (!in.ReadLe16(marker_length) || marker_length < 1 || marker_length > kMaxMarkerLength ||
      !ReadText(in, marker_length, marker) || !in.ReadLe16(count)) {
    return false;
  }
  // All fields are read before the marker is looked up. This way a section of an unknown kind is
  // still consumed whole, and the next section starts at the right byte.
  std::vector<FieldDef> fields;
  for (std::uint16_t i = 0; i < count; ++i) {
    std::optional<FieldDef> f = ReadFieldRecord(in);
    if (!f) return false;
    fields.push_back(std::move(*f));
  }
  const std::optional<NodeKind> kind = KindOfMarker(marker);
  if (!kind) return true;  // a section of another kind is skipped
  NodeLayout layout;
  layout.fields = std::move(fields);
  // The file stores only the field list, so a kind with a column list rebuilds its columns from
  // the fields just read.
  if (HasColumnList(*kind)) layout.RebuildColumns();
  tmpl.SetLayout(*kind, std::move(layout));
  return true;
}

}  // namespace

std::vector<std::uint8_t> CompileTemplate(const RecordTemplate& tmpl) {
  std::vector<std::uint8_t> out;
  for (const NodeKind kind : kTableKinds) {
    // A table kind without fields refuses the whole template, and the empty result is how callers
    // see that.
    if (tmpl.Layout(kind)->fields.empty()) return {};
  }
  for (const NodeKind kind : kNodeKinds) {
    // The field count is a 16-bit number; a larger layout cannot be stored faithfully.
    if (tmpl.Layout(kind)->fields.size() > 0xFFFF) return {};
  }
  for (const NodeKind kind : kNodeKinds) {
    const NodeLayout& layout = *tmpl.Layout(kind);
    // Layouts without fields get no section, so on loading, a kind outside the table kinds keeps
    // whatever layout it already held.
    if (!layout.fields.empty()) PutSection(out, kind, layout);
  }
  return out;
}

bool SaveCompiledTemplate(const std::string& path, const RecordTemplate& tmpl, Prompter& prompter,
                          std::string* reason) {
  const std::vector<std::uint8_t> bytes = CompileTemplate(tmpl);
  if (bytes.empty()) {
    prompter.ShowMessage("Template doesn't exist!");
    if (reason != nullptr) *reason = "the template has no transponder, satellite or service layout";
    return false;
  }
  if (IoResult written = WriteFileAtomically(path, bytes); !written) {
    if (reason != nullptr) *reason = written.reason;
    return false;
  }
  prompter.ShowMessage("Save template ok.");
  return true;
}

void LoadCompiledTemplateBytes(std::span<const std::uint8_t> bytes, RecordTemplate& tmpl) {
  // Only the table kinds are cleared; any other kind keeps its layout unless the bytes carry a
  // section for it.
  for (const NodeKind kind : kTableKinds)
    tmpl.ClearLayout(kind);
  ByteReader in(bytes);
  // ReadSection returns false both at damage and when the bytes run out mid-section; either way,
  // the sections already applied stay.
  while (!in.AtEnd() && ReadSection(in, tmpl)) {
  }
}

std::string MissingTemplateText(const std::string& path) {
  return "\"" + path + "\" not exist";
}

std::string MissingTemplateCause(std::string_view reason) {
  return std::string(reason) +
         ". Compile a template from a template header (*.h): File → Load Template… in the "
         "editor, or kestravin-cli template compile HEADER OUT.";
}

bool LoadCompiledTemplate(const std::string& path, RecordTemplate& tmpl, Prompter& prompter) {
  if (path.empty()) {
    prompter.ShowMessage("script path is empty");
    return false;
  }
  std::vector<std::uint8_t> bytes;
  if (IoResult read = ReadWholeFile(path, bytes); !read) {
    prompter.ShowFailure(MissingTemplateText(path), MissingTemplateCause(read.reason));
    return false;
  }
  // Damaged bytes still count as a successful load; only an unreadable file fails.
  LoadCompiledTemplateBytes(bytes, tmpl);
  return true;
}

}  // namespace kestravin
