/*
 * Checks WantsAutoJump against a table of small courses. Each case changes the block at 12, places
 * the snowman at a chosen x and sets the flags and game state, then names the case and gives the
 * expected decision. The gap cases put the threshold between x 11.2 and 11.35.
 */
#include "auto_jump.h"

#include <gtest/gtest.h>

namespace {

// A course of blocks centred on 0, 2, ..., 30 at height 2; the block at 12
// (x 11 to 13) is the one a case changes.
struct Case {
  const char* name;
  int32_t kindAt12;
  float heightAt12;
  float snowmanX;
  int32_t airborne, spaceHeld, state;
  bool jumps;
};

// Segment i is centred at x = 2i with height 2 and third value 1, so index 6 is the block at 12
// that the case then overrides. The player always stands at y 4 and z 0.
GameWorld CourseOf(const Case& c) {
  GameWorld w;
  for (int i = 0; i < kSegmentCount; ++i) w.segments[i] = {2.0f * i, 2, 1};
  w.segments[6] = {12, c.heightAt12, c.kindAt12};
  w.playerPos = {c.snowmanX, 4, 0};
  w.airborne = c.airborne;
  w.spaceHeld = c.spaceHeld;
  w.gameState = c.state;
  return w;
}

TEST(AutoJump, JumpsOnlyBeforeAGapOrAHigherBlock) {
  const Case cases[] = {
      {"level ground", 1, 2, 11.4f, 0, 0, Running, false},
      {"middle just past the edge of a gap", 0, 2, 11.35f, 0, 0, Running, true},
      {"gap not reached yet", 0, 2, 11.2f, 0, 0, Running, false},
      {"higher block within reach", 1, 4, 9.6f, 0, 0, Running, true},
      {"higher block further on", 1, 4, 9.2f, 0, 0, Running, false},
      {"lower block", 1, 0, 11.4f, 0, 0, Running, false},
      {"end of the course", 1, 2, 31.4f, 0, 0, Running, true},
      {"in the air", 0, 2, 11.35f, 1, 0, Running, false},
      {"Space still held", 0, 2, 11.35f, 0, 1, Running, false},
      {"title screen", 0, 2, 11.35f, 0, 0, Title, false},
      {"game over", 0, 2, 11.35f, 0, 0, GameOver, false},
  };
  for (const Case& c : cases) EXPECT_EQ(WantsAutoJump(CourseOf(c)), c.jumps) << c.name;
}

}  // namespace
