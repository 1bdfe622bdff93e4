// The KEY=VALUE words of an edit script put into a dialog's form, as a user would set the
// controls. Each returns an empty text, or what is wrong with the words.
#pragma once

#include <map>
#include <string>

#include "editing/satellite_form.hpp"
#include "editing/service_form.hpp"
#include "editing/transponder_form.hpp"

namespace kestravin::cli {

using ScriptKeyValues = std::map<std::string, std::string>;

std::string ApplyServiceKeys(ServiceForm& form, const ScriptKeyValues& keys);
std::string ApplySatelliteKeys(SatelliteForm& form, const ScriptKeyValues& keys);
std::string ApplyTransponderKeys(TransponderForm& form, const ScriptKeyValues& keys);

}  // namespace kestravin::cli
