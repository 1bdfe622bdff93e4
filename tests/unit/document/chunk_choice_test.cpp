/*
 * Replays click sequences through ClickChunkBox and checks the choice after each click; the first
 * field follows the Default box and the second the User box. When exclusive, checking one box
 * clears the other, and clicking a checked box clears it, so both can end clear. When not
 * exclusive, each click flips only its own box.
 */
#include "document/chunk_choice.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace kestravin {
namespace {

struct Step {
  ChunkBox clicked;
  ChunkChoice after;
};

// Each click starts from the state the previous click left, so one wrong step also spoils later
// ones; the streamed index names the click that failed.
void Play(ChunkChoice start, bool exclusive, const std::vector<Step>& steps) {
  ChunkChoice state = start;
  int n = 0;
  for (const Step& step : steps) {
    state = ClickChunkBox(state, step.clicked, exclusive);
    EXPECT_EQ(state, step.after) << "after click " << n;
    ++n;
  }
}

TEST(ChunkChoice, ExclusiveCheckingOneClearsTheOtherAndBothMayEndClear) {
  Play({true, false}, true,
       {
           {ChunkBox::User, {false, true}},
           {ChunkBox::User, {false, false}},
           {ChunkBox::Default, {true, false}},
           {ChunkBox::User, {false, true}},
           {ChunkBox::Default, {true, false}},
           {ChunkBox::Default, {false, false}},
       });
}

TEST(ChunkChoice, NonExclusiveBoxesAreIndependent) {
  Play({true, false}, false,
       {
           {ChunkBox::User, {true, true}},
           {ChunkBox::Default, {false, true}},
           {ChunkBox::User, {false, false}},
           {ChunkBox::Default, {true, false}},
       });
}

}  // namespace
}  // namespace kestravin
