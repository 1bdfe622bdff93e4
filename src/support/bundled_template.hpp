// The template header that ships with Kestravin, so that a first run without a compiled
// template can still lay out the records of a receiver.
#pragma once

#include <string>

namespace kestravin {

inline constexpr const char* kBundledTemplateName = "receiver.h";

// The bundled template header: share/kestravin/receiver.h in the folder above the program's
// (PREFIX/share beside PREFIX/bin once installed) or two above it (the build tree keeps a copy
// in its top folder, the programs sit in its subfolders). Empty when there is none.
std::string BundledTemplatePath();

// Whether a file (or anything else) exists at `path`.
bool PathExists(const std::string& path);

}  // namespace kestravin
