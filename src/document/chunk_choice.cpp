/*
 * Applies a click to the pair of chunk check boxes, and picks the sentence shown under a chunk
 * question by matching its exact caption.
 */
#include "document/chunk_choice.hpp"

namespace kestravin {

ChunkChoice ClickChunkBox(ChunkChoice before, ChunkBox clicked, bool exclusive) {
  ChunkChoice after = before;
  // Both references point into the copy, so `before` is left unchanged.
  bool& mine = clicked == ChunkBox::Default ? after.defaultChunk : after.userChunk;
  bool& other = clicked == ChunkBox::Default ? after.userChunk : after.defaultChunk;
  mine = !mine;
  // Clearing happens only when the click ticks a box: with default ticked, clicking User in
  // exclusive mode gives user ticked and default clear.
  if (exclusive && mine) other = false;
  return after;
}

std::string_view ChunkQuestionHint(std::string_view caption) {
  if (caption == "Save database config") {
    return "Saves the open database into the ticked chunk of the image file; the other chunk "
           "keeps what the file holds.";
  }
  if (caption == kDownloadChunksCaption) {
    return "Sends the ticked database chunks of the file to the receiver, which burns them into "
           "its flash; a chunk left clear stays as the receiver has it.";
  }
  if (caption == "Load database config") return "Opens the ticked database of the image.";
  return {};
}

}  // namespace kestravin
