/*
 * Checks how the course recycles its ring of sixteen ground segments as the camera moves on, using
 * the shared game fixture and scripted seeds for the random draws. Each test either runs whole
 * frames or sets up the world and calls AdvanceCourse once, then reads the recycled slot (the one
 * nextSegment pointed at) for its new x, height, kind and decoration. The numbers follow from the
 * reset layout: segment i starts at x -14 + 2i, so a segment is due once it lies more than 16
 * behind the camera, and it moves 32 ahead.
 */
#include <set>

#include "game/course.h"
#include "game_fixture.h"

namespace {

using CourseTest = GameTest;

// Puts the camera so that the oldest segment is due for recycling.
void MakeOldestDue() {
  // The extra 0.01 puts the oldest segment strictly more than 16 behind, which is what the
  // recycling test requires.
  gameWorld.cameraPos.x = gameWorld.segments[gameWorld.nextSegment].x + 16.01f;
}

TEST_F(CourseTest, FirstRecyclingWhenTheCameraPassesTwo) {
  PressEnter();
  int frames = 0;
  while (gameWorld.nextSegment == 0 && frames < 100) {
    UpdateGame();
    ++frames;
  }
  // Segment 0 at -14 is due once the camera passes 2, and the bound allows one frame's step beyond
  // that.
  EXPECT_GT(gameWorld.cameraPos.x, 2.0f);
  EXPECT_LE(gameWorld.cameraPos.x, 2.0f + 0.15f);
  EXPECT_EQ(gameWorld.nextSegment, 1);
  // -14 + 32 puts it just after segment 15 at 16.
  EXPECT_EQ(gameWorld.segments[0].x, 18.0f);
}

TEST_F(CourseTest, AtMostOneSegmentPerFrameAndTheRingWraps) {
  gameWorld.nextSegment = 15;
  gameWorld.cameraPos.x = 100;  // every segment is far behind
  AdvanceCourse();
  EXPECT_EQ(gameWorld.nextSegment, 0);
  // 16 + 32; the wrap takes nextSegment from 15 back to 0.
  EXPECT_EQ(gameWorld.segments[15].x, 48.0f);
  EXPECT_EQ(gameWorld.segments[14].x, 14.0f) << "only one segment moves per call";
}

TEST_F(CourseTest, NothingHappensBeforeTheOldestIsBehind) {
  gameWorld.cameraPos.x = 2.0f;  // -14 is not less than 2 - 16
  GameWorld before = gameWorld;
  AdvanceCourse();
  EXPECT_EQ(gameWorld.nextSegment, 0);
  EXPECT_EQ(gameWorld.segments[0].x, before.segments[0].x);
}

struct HeightCase {
  const char* name;
  float referenceY;
  int gapRun;
  std::set<float> allowed;
  std::set<float> mustAppear;
};

class NewRunHeightTest : public GameTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(NewRunHeightTest, NewHeightsComeFromTheReference) {
  const HeightCase& c = GetParam();
  std::set<float> seen;
  // Many seeds, so every height the draw can give appears and none outside the allowed set slips
  // through.
  for (unsigned seed = 1; seed <= 600; ++seed) {
    ResetGame();
    gameWorld.segments[15].y = c.referenceY;
    gameWorld.gapRun = c.gapRun;
    gameWorld.sameHeightRun = 0;
    MakeOldestDue();
    srand(seed);
    AdvanceCourse();
    float y = gameWorld.segments[0].y;
    EXPECT_TRUE(c.allowed.count(y)) << c.name << ": " << y;
    seen.insert(y);
    // Every new run is drawn with a length between 1 and 4.
    EXPECT_GE(gameWorld.sameHeightRun, 1);
    EXPECT_LE(gameWorld.sameHeightRun, 4);
  }
  for (float y : c.mustAppear) EXPECT_TRUE(seen.count(y)) << c.name << ": never " << y;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NewRunHeightTest,
    ::testing::Values(HeightCase{"from 0", 0, 0, {0, 2, 4}, {0, 2, 4}},
                      HeightCase{"from 0 after three gaps", 0, 3, {0, 2}, {0, 2}},
                      HeightCase{"from 8, clamped", 8, 0, {0, 2, 4, 6, 8}, {0, 8}},
                      HeightCase{"from 4", 4, 0, {0, 2, 4, 6, 8}, {0, 8}}));

TEST_F(CourseTest, ARunCopiesTheReferenceUnchangedUntilItRunsOut) {
  struct Case {
    int runBefore;
    bool copies;
  } cases[] = {{3, true}, {2, true}, {1, false}, {0, false}};
  for (const Case& c : cases) {
    bool anyOtherHeight = false;
    for (unsigned seed = 1; seed <= 20; ++seed) {
      ResetGame();
      gameWorld.segments[15].y = 8;
      gameWorld.sameHeightRun = c.runBefore;
      // Three gaps force ground, so whatever height appears was not copied from a gap draw.
      gameWorld.gapRun = 3;  // lowers a new height, never a copy
      MakeOldestDue();
      srand(seed);
      AdvanceCourse();
      if (c.copies) {
        EXPECT_EQ(gameWorld.segments[0].y, 8.0f) << c.runBefore;
        EXPECT_EQ(gameWorld.sameHeightRun, c.runBefore - 1);
      } else {
        EXPECT_GE(gameWorld.sameHeightRun, 1) << "a new run is drawn";
        anyOtherHeight |= gameWorld.segments[0].y != 8.0f;
      }
    }
    EXPECT_EQ(anyOtherHeight, !c.copies) << c.runBefore;
  }
}

TEST_F(CourseTest, ReferenceSkipsGapsAndFallsBackToTheThirdOneBack) {
  struct Case {
    int kinds[3];  // ring -1, -2, -3
    float expected;
  } cases[] = {{{1, 1, 1}, 2}, {{0, 1, 1}, 4}, {{0, 0, 1}, 6}, {{0, 0, 0}, 6}};
  for (const Case& c : cases) {
    ResetGame();
    gameWorld.nextSegment = 5;
    const float ys[3] = {2, 4, 6};
    for (int i = 0; i < 3; ++i) {
      gameWorld.segments[4 - i].kind = c.kinds[i];
      gameWorld.segments[4 - i].y = ys[i];
    }
    // A run of 2 makes the slot copy the reference exactly, so its height shows which one was
    // chosen.
    gameWorld.sameHeightRun = 2;  // copy the reference
    gameWorld.gapRun = 0;
    MakeOldestDue();
    AdvanceCourse();
    EXPECT_EQ(gameWorld.segments[5].y, c.expected);
  }
}

TEST_F(CourseTest, NeverMoreThanThreeGapsInARow) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    ResetGame();
    gameWorld.gapRun = 3;
    MakeOldestDue();
    srand(seed);
    AdvanceCourse();
    // With three gaps already, the draw must give ground and the gap count starts again.
    EXPECT_NE(gameWorld.segments[0].kind, 0) << seed;
    EXPECT_EQ(gameWorld.gapRun, 0);
  }
}

TEST_F(CourseTest, GapsCountUpAndKeepTheirHeight) {
  int gaps = 0;
  for (unsigned seed = 1; seed <= 400; ++seed) {
    ResetGame();
    gameWorld.gapRun = 1;
    MakeOldestDue();
    srand(seed);
    AdvanceCourse();
    // Only gap draws are checked; a gap still gets a height from the usual draw and raises the
    // count by one.
    if (gameWorld.segments[0].kind != 0) continue;
    ++gaps;
    EXPECT_EQ(gameWorld.gapRun, 2);
    float y = gameWorld.segments[0].y;
    EXPECT_TRUE(y == 0 || y == 2 || y == 4) << y;
  }
  // The loose bounds only catch a gap chance far from the expected rate over 400 seeds.
  EXPECT_GT(gaps, 10);  // about one in ten
  EXPECT_LT(gaps, 80);
}

struct ThemeCase {
  int theme;
  std::set<int> kinds;
  int groundKind;
};

class DecorationThemeTest : public GameTest, public ::testing::WithParamInterface<ThemeCase> {};

TEST_P(DecorationThemeTest, DecorationsBelongToTheTheme) {
  const ThemeCase& c = GetParam();
  std::set<int> seen;
  for (unsigned seed = 1; seed <= 500; ++seed) {
    ResetGame();
    gameWorld.currentTheme = c.theme;
    MakeOldestDue();
    srand(seed);
    AdvanceCourse();
    const GroundSegment& s = gameWorld.segments[0];
    if (s.kind == 0) continue;
    EXPECT_EQ(s.kind, c.groundKind);
    const Decoration& d = gameWorld.decorations[0];
    if (d.kind == 0) continue;
    seen.insert(d.kind);
    EXPECT_EQ(d.x, s.x);
    // A decoration sits on its segment, one unit up, with its depth between 1.11 and 3.
    EXPECT_EQ(d.y, s.y + 1);
    EXPECT_GE(d.z, 1.11f - 1e-5f);
    EXPECT_LE(d.z, 3.0f);
  }
  EXPECT_EQ(seen, c.kinds);
}

INSTANTIATE_TEST_SUITE_P(Themes, DecorationThemeTest,
                         ::testing::Values(ThemeCase{0, {1, 2, 3}, 1}, ThemeCase{1, {4}, 2},
                                           ThemeCase{2, {5}, 3}, ThemeCase{3, {6}, 4}));

TEST_F(CourseTest, FullDecorationSlotsPlaceNothing) {
  gameWorld.currentTheme = 1;  // half of all ground gets a tree
  // Every slot is filled far ahead at x 100 + i, so no recycling frees any of them.
  for (int i = 0; i < kDecorationCount; ++i) gameWorld.decorations[i] = {100.0f + i, 1, 2, 2};
  for (unsigned seed = 1; seed <= 50; ++seed) {
    gameWorld.nextSegment = 0;
    gameWorld.segments[0].x = -14;
    MakeOldestDue();
    gameWorld.cameraPos.x = -14 + 16.01f;
    srand(seed);
    AdvanceCourse();
  }
  for (int i = 0; i < kDecorationCount; ++i) {
    EXPECT_EQ(gameWorld.decorations[i].kind, 2);
    EXPECT_EQ(gameWorld.decorations[i].x, 100.0f + i);
  }
}

TEST_F(CourseTest, ADecorationIsFreedWithItsSegment) {
  // Slot 4 shares segment 0's x and is freed with it; slot 5 sits at segment 1's x and stays.
  gameWorld.decorations[4] = {-14, 1, 2, 1};
  gameWorld.decorations[5] = {-12, 1, 2, 1};
  MakeOldestDue();  // segment 0 at -14 is behind, -12 is not
  AdvanceCourse();
  EXPECT_EQ(gameWorld.decorations[4].kind, 0);
  EXPECT_EQ(gameWorld.decorations[5].kind, 1);
}

TEST_F(CourseTest, RecycledSegmentsLandJustUnderSixteenAhead) {
  PressEnter();
  for (int frame = 0; frame < 3000; ++frame) {
    int before = gameWorld.nextSegment;
    // Flat ground with no gaps keeps the snowman running, so frames keep recycling segments for
    // the whole loop.
    FlattenCourse();  // no walls, no gaps: the run goes on
    gameWorld.playerPos.y = 2;
    UpdateGame();
    if (gameWorld.nextSegment == before) continue;
    float ahead = gameWorld.segments[before].x - gameWorld.cameraPos.x;
    // A segment due at more than 16 behind moves 32 ahead, so it lands under 16 ahead and within
    // one frame's step of it.
    EXPECT_GT(ahead, 15.85f - 1e-3f);
    EXPECT_LE(ahead, 16.0f);
  }
}

}  // namespace
