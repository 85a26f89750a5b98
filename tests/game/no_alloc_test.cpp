// The frame update must not touch the heap: count every allocation made
// while frames run.
#include <atomic>
#include <cstdlib>
#include <new>

#include "game/scene_hook.h"
#include "game_fixture.h"
#include "render/scene_placement.h"

namespace {
std::atomic<long> allocations{0};
std::atomic<bool> counting{false};
}  // namespace

// The replacement pair is malloc/free on both sides.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
