// Counts heap allocations while a full frame is drawn.
#include "support/allocation_counter.h"
#include "render/draw_scene.h"
#include "render_fixture.h"

namespace {

using DrawAllocationTest = RenderTest;

// Every segment and decoration slot holds a kind (blocks 1 to 4, decorations 1 to 6), every cloud
// is active, two themes are half-faded and the game-over screen shows large numbers, so many
// drawing paths run.
TEST_F(DrawAllocationTest, ABusyFrameAllocatesNothing) {
  for (int i = 0; i < kSegmentCount; ++i) gameWorld.segments[i] = {2.0f * i, 0, 1 + i % 4};
  for (int i = 0; i < kDecorationCount; ++i) gameWorld.decorations[i] = {2.0f * i, 1, 2, 1 + i % 6};
  for (Cloud& cloud : gameWorld.clouds) cloud = {10, 12, 1, 6, 0.1f};
  gameWorld.themeWeights[2] = 0.5f;
  gameWorld.themeWeights[3] = 0.5f;
  gameWorld.gameState = GameOver;
  gameWorld.playerPos.x = 12345.6f;
  gameWorld.hiScore = 1234567;

  // Only DrawScene runs while counting.
  allocation_counter::allocations = 0;
  allocation_counter::counting = true;
  DrawScene();
  allocation_counter::counting = false;
  EXPECT_EQ(allocation_counter::allocations.load(), 0);
  EXPECT_GT(recorder.Count(CallKind::DrawSubset), 50u) << "the frame really drew";
}

}  // namespace
