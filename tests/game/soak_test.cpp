// A million frames of random key presses, checking after every frame the
// rules the course, the decorations and the themes must never break.
#include <cmath>
#include <cstdlib>
#include <random>

#include "game_fixture.h"

namespace {

using SoakTest = GameTest;

// Ground kind k and decoration kinds belong to theme k - 1.
int ThemeOfDecoration(int kind) {
  static const int theme[7] = {-1, 0, 0, 0, 1, 2, 3};
  return theme[kind];
}

void CheckRing(const GameWorld& w, long frame) {
  const GroundSegment& oldest = w.segments[w.nextSegment];
  for (int k = 0; k < kSegmentCount; ++k) {
    const GroundSegment& s = w.segments[(w.nextSegment + k) % kSegmentCount];
    ASSERT_EQ(s.x, oldest.x + 2.0f * k) << "frame " << frame;
    ASSERT_EQ(std::fmod(s.x, 2.0f), 0.0f) << "frame " << frame;
    ASSERT_TRUE(s.y == 0 || s.y == 2 || s.y == 4 || s.y == 6 || s.y == 8)
        << "frame " << frame << " y " << s.y;
    ASSERT_GE(s.kind, 0);
    ASSERT_LE(s.kind, 4);
  }
  int run = 0;
  for (int k = 0; k < kSegmentCount; ++k) {
    run = w.segments[(w.nextSegment + k) % kSegmentCount].kind == 0 ? run + 1 : 0;
    ASSERT_LE(run, 3) << "frame " << frame;
  }
}

void CheckWeights(const GameWorld& w, long frame) {
  int above = 0;
  for (float weight : w.themeWeights) {
    ASSERT_GE(weight, 0.0f) << "frame " << frame;
    ASSERT_LE(weight, 1.0f) << "frame " << frame;
    above += weight > 0;
  }
  ASSERT_LE(above, 2) << "frame " << frame;
  ASSERT_GE(w.currentTheme, 0);
  ASSERT_LE(w.currentTheme, 3);
}

// Every segment and decoration made in a frame must match the theme that was
// current when it was made (the theme picked at the end of the frame before).
void CheckNewKinds(const GameWorld& before, const GameWorld& after, long frame) {
  for (int i = 0; i < kSegmentCount; ++i) {
    if (after.segments[i].x == before.segments[i].x || after.segments[i].kind == 0) continue;
    ASSERT_EQ(after.segments[i].kind, before.currentTheme + 1) << "frame " << frame;
  }
  for (int i = 0; i < kDecorationCount; ++i) {
    const Decoration& d = after.decorations[i];
    if (d.kind == 0 || before.decorations[i].kind == d.kind) continue;
    ASSERT_EQ(ThemeOfDecoration(d.kind), before.currentTheme) << "frame " << frame;
  }
}

TEST_F(SoakTest, MillionFramesKeepTheCourseSound) {
  const char* env = std::getenv("QUILLANE_SOAK_FRAMES");
  const long frames = env ? std::atol(env) : 1000000;
  std::mt19937 keys(7);
  srand(99);
  ResetGame();
  long gameOvers = 0;
  for (long frame = 0; frame < frames; ++frame) {
    // Enter now and then, Space in bursts.
    KeyScript::enter = keys() % 97 == 0;
    KeyScript::space = keys() % 5 < 2;
    GameWorld before = gameWorld;
    UpdateGame();
    if (before.gameState != GameOver && gameWorld.gameState == GameOver) ++gameOvers;
    ASSERT_NO_FATAL_FAILURE(CheckRing(gameWorld, frame));
    ASSERT_NO_FATAL_FAILURE(CheckWeights(gameWorld, frame));
    if (before.gameState == Running) {
      ASSERT_NO_FATAL_FAILURE(CheckNewKinds(before, gameWorld, frame));
    }
  }
  EXPECT_GT(gameOvers, 10) << "the soak should cover many whole games";
}

}  // namespace
