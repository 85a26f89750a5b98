// The frame update must not touch the heap: count every allocation made
// while frames run.
#include "game/scene_hook.h"
#include "game_fixture.h"
#include "render/scene_placement.h"
#include "support/allocation_counter.h"

using allocation_counter::allocations;
using allocation_counter::counting;

namespace {

using NoAllocTest = GameTest;

TEST_F(NoAllocTest, TenThousandRunningFramesAllocateNothing) {
  placeScene = PlaceScene;
  for (LoggingSoundBuffer* b : {&bgm_, &jump_, &sad_}) b->logging = false;
  PressEnter();
  int ended = 0;
  counting = true;
  for (int i = 0; i < 10000; ++i) {
    KeyScript::space = i % 30 < 3;
    UpdateGame();
    if (gameWorld.gameState == GameOver) {
      ++ended;
      KeyScript::enter = true;  // restart and run again
      UpdateGame();
      KeyScript::enter = false;
      UpdateGame();
      KeyScript::enter = true;
      UpdateGame();
      KeyScript::enter = false;
    }
  }
  counting = false;
  placeScene = nullptr;
  EXPECT_EQ(allocations.load(), 0) << "over " << ended << " game overs";
}

}  // namespace
