// The two check boxes of the chunk choice. In exclusive mode checking one box clears the
// other, while clicking the checked box clears it, so both may end clear.
#pragma once

#include "support/prompter.hpp"

namespace kestravin {

enum class ChunkBox { Default, User };

// The boxes after the user clicks `clicked` with the boxes at `before`.
ChunkChoice ClickChunkBox(ChunkChoice before, ChunkBox clicked, bool exclusive);

}  // namespace kestravin
