// How the service list shows a field value: the column position picks the display form.
#pragma once

#include <string>
#include <string_view>

#include "database/channel_database.hpp"

namespace kestravin {

// Position 2 "TV"/"Radio", 9 the eight favourite groups, 10 "No"/"Yes", 11 the transponder
// with its satellite; any other position shows the value itself.
std::string FormatCell(ChannelDatabase& db, std::string_view value, int pos);

// Whether the cells at `pos` are the words of a choice ("TV", "No"), which the editor shows in
// the user's language, rather than data.
bool ShowsChoiceWord(int pos);

}  // namespace kestravin
