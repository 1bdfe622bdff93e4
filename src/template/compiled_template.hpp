// The compiled template file ("script.ini"): the parsed layouts in binary form, so the editor
// starts without parsing the header again.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/prompter.hpp"
#include "template/record_template.hpp"

namespace kestravin {

// The file's bytes: one section per layout that has fields. Empty when the transponder,
// satellite or service layout is missing.
std::vector<std::uint8_t> CompileTemplate(const RecordTemplate& tmpl);

// Writes the compiled template, replacing the file; shows "Save template ok." or, when a
// layout is missing, "Template doesn't exist!". A file that cannot be written fails without
// a message and `reason` says why.
bool SaveCompiledTemplate(const std::string& path, const RecordTemplate& tmpl, Prompter& prompter,
                          std::string* reason = nullptr);

// Replaces the layouts of the sections found in the bytes; the transponder, satellite and
// service layouts are cleared first. Reading stops at the first damage, keeping the sections
// read before it.
void LoadCompiledTemplateBytes(std::span<const std::uint8_t> bytes, RecordTemplate& tmpl);

// What a compiled template that cannot be read is told with: the file, and as the cause why it
// could not be read and what to do about it.
std::string MissingTemplateText(const std::string& path);
std::string MissingTemplateCause(std::string_view reason);

// Loads the file at `path` as above; shows "script path is empty" or MissingTemplateText and
// fails when there is nothing to read.
bool LoadCompiledTemplate(const std::string& path, RecordTemplate& tmpl, Prompter& prompter);

}  // namespace kestravin
