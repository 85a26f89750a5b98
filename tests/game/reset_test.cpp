/*
 * Checks what ResetGame leaves in the shared gameWorld. The first test reads the state as the
 * GameTest fixture hands it over. The second test fills many fields with non-default values, calls
 * ResetGame again, and sorts the fields into those a new game sets afresh and those it carries
 * over. It also checks the one music call the reset makes.
 */
#include "game_fixture.h"

namespace {

using ResetTest = GameTest;

TEST_F(ResetTest, LaysTheStartCourseAndScattersTheClouds) {
  EXPECT_EQ(gameWorld.nextSegment, 0);
  for (int i = 0; i < kSegmentCount; ++i) {
    EXPECT_EQ(gameWorld.segments[i].x, 2.0f * i - 14) << i;
    EXPECT_EQ(gameWorld.segments[i].y, 0.0f);
    // Kind 1 is the ground of theme 0 (the soak test maps ground kind k to theme k - 1), so every
    // start segment is solid ground of the first theme.
    EXPECT_EQ(gameWorld.segments[i].kind, 1);
  }
  EXPECT_EQ(gameWorld.segments[7].x, 0.0f);  // under the snowman's start
  for (const Decoration& d : gameWorld.decorations) EXPECT_EQ(d.kind, 0);
  for (const Cloud& c : gameWorld.clouds) {
    EXPECT_EQ(c.active, 1);
    EXPECT_GE(c.x, -9);
    EXPECT_LE(c.x, 50);
    EXPECT_GE(c.y, 10);
    EXPECT_LE(c.y, 15);
    EXPECT_GE(c.size, 5.0f);
    EXPECT_LE(c.size, 7.0f);
    // The speed bounds get a small tolerance because a speed drawn at either end of 0.01 to 0.1
    // can come out a float step past the bound.
    EXPECT_GE(c.speed, 0.01f - 1e-6f);
    EXPECT_LE(c.speed, 0.1f + 1e-6f);
  }
  EXPECT_EQ(gameWorld.playerPos.y, 3.0f);
  EXPECT_EQ(gameWorld.cameraPos.y, 7.0f);
  EXPECT_EQ(gameWorld.cameraPos.z, -15.0f);
  EXPECT_EQ(gameWorld.wallProbeLength, 1.0f);
  EXPECT_EQ(gameWorld.gameState, Title);
}

TEST_F(ResetTest, RestartsTheRunKeepsWhatCarriesOverAndStartsTheMusic) {
  gameWorld.hiScore = 777;
  gameWorld.gapRun = 2;
  gameWorld.airborne = 1;
  gameWorld.enterHeld = 1;
  gameWorld.spaceHeld = 1;
  gameWorld.hopHeight = 0.2f;
  gameWorld.currentTheme = 2;
  gameWorld.themeWeights[1] = 0.3f;
  gameWorld.themeWeights[2] = 0.7f;
  gameWorld.decorations[3] = {11, 2, 2.5f, 4};
  gameWorld.sameHeightRun = 3;
  gameWorld.nextSegment = 9;
  gameWorld.verticalSpeed = -0.7f;
  gameWorld.wallProbeLength = 0;
  gameWorld.gameState = GameOver;
  // Reset is called over this deliberately mixed state so that every assertion below tells a reset
  // field apart from a carried one.
  ResetGame();
  // What a new game starts afresh.
  EXPECT_EQ(gameWorld.sameHeightRun, 0);
  EXPECT_EQ(gameWorld.nextSegment, 0);
  EXPECT_EQ(gameWorld.verticalSpeed, 0.0f);
  EXPECT_EQ(gameWorld.wallProbeLength, 1.0f);
  EXPECT_EQ(gameWorld.gameState, Title);
  // The best score, the gap run, the airborne flag, both held-key flags and the bob height all
  // survive the reset unchanged.
  EXPECT_EQ(gameWorld.hiScore, 777);
  EXPECT_EQ(gameWorld.gapRun, 2);
  EXPECT_EQ(gameWorld.airborne, 1);
  EXPECT_EQ(gameWorld.enterHeld, 1);
  EXPECT_EQ(gameWorld.spaceHeld, 1);
  EXPECT_EQ(gameWorld.hopHeight, 0.2f);
  EXPECT_EQ(gameWorld.currentTheme, 0);
  const float weights[4] = {1, 0, 0, 0};
  for (int t = 0; t < 4; ++t) EXPECT_EQ(gameWorld.themeWeights[t], weights[t]);
  // A freed slot keeps its old position; only the kind says it is free.
  EXPECT_EQ(gameWorld.decorations[3].kind, 0);
  EXPECT_EQ(gameWorld.decorations[3].x, 11.0f);
  // The log must hold exactly this one call, so a reset starts the background music looping and
  // plays nothing else.
  EXPECT_EQ(SoundLog(), (std::vector<SoundCall>{{"bgm", "PlayLooping"}}));
}

}  // namespace
