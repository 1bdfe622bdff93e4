// A second file opened beside the document, read-only, perhaps through another template: the
// source of services copied into the document.
#pragma once

#include <string>

#include "document/channel_document.hpp"

namespace kestravin {

// A template header (`*.h`, parsed) or a compiled template; false with `reason` when it does
// not load.
bool LoadTemplateFile(const std::string& path, RecordTemplate& tmpl, Prompter& prompter,
                      std::string& reason);

// Opens `path` with `tmpl`: a flash image through its user database (`user_chunk`) or its
// default one, or a `*.df2`/`*.ddf`. Nothing is written back. False after the open's message,
// or with `reason` when there was none.
bool OpenSecondFile(ChannelDocument& doc, const std::string& path, bool user_chunk,
                    const RecordTemplate& tmpl, std::string& reason);

}  // namespace kestravin
