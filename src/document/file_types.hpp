// The file types of the file chooser, built from one compact string such as
// "Open Bin File(*.bin)|Default DB File(*.ddf)", and the rewriting of the typed name's
// extension when the user picks another type: the caller learns the chosen format from the
// extension alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestravin {

inline constexpr std::size_t kMaxFileTypes = 20;

struct FileType {
  std::string description;  // the whole entry, e.g. "Default DB File(*.ddf)"
  std::string pattern;      // "*.ddf"
  std::string extension;    // ".ddf"

  bool operator==(const FileType&) const = default;
};

// Splits `filter` at "|" into at most kMaxFileTypes entries. An empty entry after a trailing "|"
// is dropped; an entry that starts with a quote runs to the matching quote, so it may hold "|".
std::vector<FileType> ParseFileTypes(std::string_view filter);

// What the name box shows first: "*" and the first type's extension; empty without types.
std::string InitialFileName(const std::vector<FileType>& types);

// The extension named by a type's description: the text between its first "*" and the
// following ")", e.g. ".ddf".
std::string ExtensionOfDescription(std::string_view description);

// The name box after a change of type: an empty name becomes "*" + extension; a name with a
// "." keeps the text before its first "."; any other name gets the extension appended.
std::string RewriteFileName(std::string_view name, std::string_view extension);

}  // namespace kestravin
