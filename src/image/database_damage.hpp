// Damage in the layout of a user database that still opens: records that lie at the same
// offset as another record, and records that overlap the table headers. A receiver reading
// such a database shows one service for two, or a header's bytes as a record; saving it
// writes the damage back. Said once when the database is opened.
#pragma once

#include <string>
#include <vector>

#include "image/database_image.hpp"
#include "template/record_template.hpp"

namespace kestravin {

// One text for each kind of damage found, naming how many records and the first of them;
// empty for a sound database.
std::vector<std::string> UserDatabaseDamage(const DatabaseImage& image, const RecordTemplate& tmpl);

}  // namespace kestravin
