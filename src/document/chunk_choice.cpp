#include "document/chunk_choice.hpp"

namespace kestravin {

ChunkChoice ClickChunkBox(ChunkChoice before, ChunkBox clicked, bool exclusive) {
  ChunkChoice after = before;
  bool& mine = clicked == ChunkBox::Default ? after.defaultChunk : after.userChunk;
  bool& other = clicked == ChunkBox::Default ? after.userChunk : after.defaultChunk;
  mine = !mine;
  if (exclusive && mine) other = false;
  return after;
}

}  // namespace kestravin
