// The two check boxes of the chunk choice. In exclusive mode checking one box clears the
// other, while clicking the checked box clears it, so both may end clear.
#pragma once

#include <string_view>

#include "support/prompter.hpp"

namespace kestravin {

enum class ChunkBox { Default, User };

// The boxes after the user clicks `clicked` with the boxes at `before`.
ChunkChoice ClickChunkBox(ChunkChoice before, ChunkBox clicked, bool exclusive);

inline constexpr std::string_view kDownloadChunksCaption = "Download config";

// The sentence under a chunk question's boxes that says what its answer does; empty for a
// caption it does not know.
std::string_view ChunkQuestionHint(std::string_view caption);

}  // namespace kestravin
