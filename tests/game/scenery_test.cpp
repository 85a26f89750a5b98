#include <cmath>

#include "game/scenery.h"
#include "game_fixture.h"

namespace {

using SceneryTest = GameTest;

TEST_F(SceneryTest, AFullFadeTakesSixtyThreeFrames) {
  gameWorld.currentTheme = 1;
  gameWorld.playerPos.x = 300;  // stays in theme 1
  gameWorld.themeWeights[0] = 1;
  gameWorld.themeWeights[1] = 0;
  // Each frame moves 0.016 of weight, so 62 frames reach 0.992. A 63rd step would give 1.008, so
  // the code clamps the current weight to 1 and the old one to 0.
  for (int frame = 1; frame <= 62; ++frame) UpdateTheme();
  EXPECT_NEAR(gameWorld.themeWeights[1], 0.992f, 1e-4f);
  EXPECT_GT(gameWorld.themeWeights[0], 0.0f);
  UpdateTheme();
  EXPECT_EQ(gameWorld.themeWeights[1], 1.0f);
  EXPECT_EQ(gameWorld.themeWeights[0], 0.0f);
}

TEST_F(SceneryTest, ThemePickTakesEffectTheNextFrame) {
  struct Case {
    float x;
    int theme;
  } cases[] = {{0, 0},    {249.9f, 0}, {250, 1},  {499.9f, 1}, {500, 2},
               {750, 3},  {999.9f, 3}, {1000, 0}, {1250, 1},   {5000, 0}};
  // Themes change every 250 units and repeat every 1000, so 1250 falls back to theme 1 and 5000 to
  // theme 0.
  for (const Case& c : cases) {
    gameWorld.playerPos.x = c.x;
    UpdateTheme();
    EXPECT_EQ(gameWorld.currentTheme, c.theme) << c.x;
  }
  // Crossing into theme 1: the fade starts only in the following frame.
  gameWorld.currentTheme = 0;
  gameWorld.themeWeights[0] = 1;
  gameWorld.themeWeights[1] = 0;
  gameWorld.playerPos.x = 250;
  // The frame that crosses 250 only records the new theme. The fade in this frame still works from
  // theme 0, which already holds weight 1, so nothing changes yet.
  UpdateTheme();
  EXPECT_EQ(gameWorld.themeWeights[1], 0.0f);
  UpdateTheme();
  // One step of 0.016 moves from the old theme to the new one, and the two weights still add up to
  // 1.
  EXPECT_FLOAT_EQ(gameWorld.themeWeights[1], 0.016f);
  EXPECT_FLOAT_EQ(gameWorld.themeWeights[0], 1 - 0.016f);
}

TEST_F(SceneryTest, OnlyThePreviousThemeFadesOutWrappingFromZeroToThree) {
  gameWorld.currentTheme = 0;
  gameWorld.playerPos.x = 1000;
  const float start[4] = {0.5f, 0.3f, 0.2f, 0.4f};
  for (int t = 0; t < 4; ++t) gameWorld.themeWeights[t] = start[t];
  // The previous theme of theme 0 wraps to 3, so only weight 3 gives up 0.016. Weights 1 and 2
  // stay put even though they are not zero.
  UpdateTheme();
  EXPECT_FLOAT_EQ(gameWorld.themeWeights[0], 0.516f);
  EXPECT_EQ(gameWorld.themeWeights[1], 0.3f);
  EXPECT_EQ(gameWorld.themeWeights[2], 0.2f);
  EXPECT_FLOAT_EQ(gameWorld.themeWeights[3], 0.384f);
}

TEST_F(SceneryTest, SettledThemeChangesNoWeight) {
  gameWorld.playerPos.x = 10;
  // The current theme already holds full weight, so the step changes nothing and nothing
  // overshoots 1.
  UpdateTheme();
  const float expected[4] = {1, 0, 0, 0};
  for (int t = 0; t < 4; ++t) EXPECT_EQ(gameWorld.themeWeights[t], expected[t]);
}

TEST_F(SceneryTest, CloudsDriftAndRespawnAhead) {
  gameWorld.cameraPos.x = 100;
  // The initializer fills the fields in the order x, y, active, size, speed: x 150, y 12, active
  // 1, size 6, speed 0.05.
  for (Cloud& c : gameWorld.clouds) c = {150, 12, 1, 6, 0.05f};
  gameWorld.clouds[1] = {82.5f, 12, 1, 6, 0.5f};   // lands exactly on the line: stays
  gameWorld.clouds[2] = {82.25f, 12, 1, 6, 0.5f};  // lands behind it: respawns
  UpdateClouds();
  EXPECT_FLOAT_EQ(gameWorld.clouds[0].x, 149.95f);
  EXPECT_EQ(gameWorld.clouds[1].x, 82.0f);
  EXPECT_EQ(gameWorld.clouds[1].speed, 0.5f);
  const Cloud& c = gameWorld.clouds[2];
  // The jump is measured from 81.75, where the cloud would have drifted without a respawn, so it
  // shows how far ahead the cloud was placed.
  float jump = c.x - 81.75f;
  EXPECT_GE(jump, 36 - 1e-3f);
  EXPECT_LE(jump, 90 + 1e-3f);
  // The respawn moves a cloud ahead in whole steps of 6.
  EXPECT_NEAR(std::fmod(jump, 6.0f), 0, 1e-3f);
  EXPECT_GE(c.y, 10);
  EXPECT_LE(c.y, 15);
  EXPECT_GE(c.size, 5);
  EXPECT_LE(c.size, 7);
  EXPECT_EQ(c.active, 1);
}

}  // namespace
