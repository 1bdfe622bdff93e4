// What a burn will change: each chosen database of the receiver's flash (its backup, taken just
// before) compared with the same database of the file about to be sent.
#pragma once

#include <string>
#include <vector>

#include "listing/lineup_diff.hpp"
#include "support/prompter.hpp"
#include "template/record_template.hpp"

namespace kestravin {

struct DatabasePreview {
  std::string database;  // "user database" or "default database"
  bool compared = false;
  std::string failure;  // why it could not be compared
  LineupDiff diff;
};

// One preview a chosen database, in the order default, user.
std::vector<DatabasePreview> PreviewBurn(const std::string& backup, const std::string& file,
                                         ChunkChoice chunks, const RecordTemplate& tmpl);

// "user database: satellites: …; services: …" or why it could not be compared.
std::string PreviewSummary(const DatabasePreview& preview);

// The question before a burn: "The receiver's user database will change: 12 services added,
// 3 removed, 40 moved. Burn?", or "The receiver already holds this user database." when
// nothing differs.
std::string BurnQuestion(const std::vector<DatabasePreview>& previews);
bool BurnChangesNothing(const std::vector<DatabasePreview>& previews);
// Every difference line, under the name of its database.
std::string BurnDetails(const std::vector<DatabasePreview>& previews);

}  // namespace kestravin
