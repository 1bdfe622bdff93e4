// Where the editor keeps its files: the user's configuration folder, with the program's
// own folder as the fallback for a compiled template shipped beside it.
#pragma once

#include <string>

namespace kestravin {

inline constexpr const char* kCompiledTemplateName = "script.ini";

// $XDG_CONFIG_HOME/Kestravin, or ~/.config/Kestravin.
std::string ConfigFolder();

// Where flash backups are offered before a download: $XDG_DATA_HOME/Kestravin/backups, or
// ~/.local/share/Kestravin/backups.
std::string BackupFolder();

// The folder of the running program, with no trailing slash.
std::string ProgramFolder();

// The compiled template to load: the configuration folder's copy when it exists, else the
// one beside the program when that exists, else the configuration folder's path.
std::string CompiledTemplateReadPath();

// Where a compiled template is written and deleted: always the configuration folder.
std::string CompiledTemplateWritePath();

// Creates the folder and its parents; true when it exists afterwards.
bool EnsureFolder(const std::string& folder);

}  // namespace kestravin
