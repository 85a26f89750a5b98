/*
 * Drives whole frames through UpdateGame, with keys scripted through KeyScript. It covers the
 * title, running and game-over states, jumps, the running bob, the camera catch-up, both ways a
 * run ends, and the best score. Most tests call Settle first so that the snowman stands still on
 * the start course. The tests expect UpdateGame to return 0 on the frame that restarts from game
 * over, and 1 on ordinary frames.
 */
#include <algorithm>
#include <cmath>

#include "game/hi_score.h"
#include "game_fixture.h"

namespace {

using UpdateGameTest = GameTest;

// Lets the snowman settle on the start course (it starts 3 up and drops 1).
void Settle() {
  // 30 frames are enough for the snowman to drop from y 3 and come to rest at y 2.
  for (int i = 0; i < 30; ++i) UpdateGame();
}

TEST_F(UpdateGameTest, EnterOnTheTitleRunsInTheSameFrame) {
  Settle();
  EXPECT_EQ(PressEnter(), 1);
  EXPECT_EQ(gameWorld.gameState, Running);
  // The press is handled before the movement, so the very frame that leaves the title already
  // moves the player and the camera 0.15.
  EXPECT_FLOAT_EQ(gameWorld.playerPos.x, 0.15f);
  EXPECT_FLOAT_EQ(gameWorld.cameraPos.x, 0.15f);
}

TEST_F(UpdateGameTest, TitleStandsStillWithoutEnter) {
  Settle();
  EXPECT_EQ(gameWorld.gameState, Title);
  EXPECT_EQ(gameWorld.playerPos.x, 0.0f);
  EXPECT_EQ(gameWorld.cameraPos.x, 0.0f);
  EXPECT_FLOAT_EQ(gameWorld.playerPos.y, 2.0f);  // 1 above the ground surface at y 1
  EXPECT_EQ(gameWorld.airborne, 0);
}

TEST_F(UpdateGameTest, EnterHeldThroughARestartStaysOnTheTitle) {
  Settle();
  PressEnter();
  UpdateGame();  // Enter seen up again
  EnterGameOver();
  KeyScript::enter = true;
  EXPECT_EQ(UpdateGame(), 0);  // the restart frame
  EXPECT_EQ(gameWorld.gameState, Title);
  // enterHeld survives the reset, so the same held Enter does not count as a new press on the
  // title.
  for (int i = 0; i < 20; ++i) UpdateGame();
  EXPECT_EQ(gameWorld.gameState, Title) << "still holding the same press";
  KeyScript::enter = false;
  UpdateGame();
  EXPECT_EQ(PressEnter(), 1);
  EXPECT_EQ(gameWorld.gameState, Running);
}

TEST_F(UpdateGameTest, TheRestartFrameChangesOnlyWhatANewGameSets) {
  Settle();
  PressEnter();
  for (int i = 0; i < 100; ++i) UpdateGame();
  EnterGameOver();
  gameWorld.gapRun = 2;
  gameWorld.hopHeight = 0.25f;
  gameWorld.hopSpeed = 0.04f;
  gameWorld.verticalSpeed = -0.3f;
  // Odd values are planted here so that any field the restart frame touches beyond the reset shows
  // up in the comparisons below.
  gameWorld.playerPos.y = -12;
  GameWorld before = gameWorld;
  SoundLog().clear();
  EXPECT_EQ(PressEnter(), 0);
  EXPECT_EQ(gameWorld.enterHeld, 1);
  EXPECT_EQ(gameWorld.gapRun, 2);
  EXPECT_EQ(gameWorld.hopHeight, before.hopHeight);  // no bob step
  EXPECT_EQ(gameWorld.hopSpeed, before.hopSpeed);
  EXPECT_EQ(gameWorld.airborne, before.airborne);
  EXPECT_EQ(gameWorld.hiScore, before.hiScore);
  EXPECT_EQ(gameWorld.verticalSpeed, 0.0f);  // set by the reset, not by gravity
  EXPECT_EQ(gameWorld.playerPos.y, 3.0f);
  EXPECT_EQ(SoundLog(), (std::vector<SoundCall>{{"sad", "Stop"}, {"bgm", "PlayLooping"}}));
  EXPECT_EQ(UpdateGame(), 1);  // an ordinary title frame follows
  EXPECT_EQ(gameWorld.gameState, Title);
}

TEST_F(UpdateGameTest, SpaceHeldJumpsOnceUntilReleased) {
  Settle();
  KeyScript::space = true;
  int jumps = 0;
  for (int i = 0; i < 200; ++i) {
    UpdateGame();
    // A jump sets the vertical speed to 0.4, and one gravity step of 0.02 in the same frame leaves
    // 0.38. This counts the frames where a jump began.
    jumps += gameWorld.verticalSpeed == 0.4f - 0.02f;
  }
  EXPECT_EQ(jumps, 1);
  EXPECT_EQ(gameWorld.airborne, 0) << "landed and stays down while Space is held";
  KeyScript::space = false;
  UpdateGame();
  KeyScript::space = true;
  UpdateGame();
  EXPECT_EQ(gameWorld.airborne, 1);
  // Two jump sounds: the first press, and the new press after the release.
  EXPECT_EQ(std::count(SoundLog().begin(), SoundLog().end(), SoundCall{"jump", "Play"}), 2);
}

TEST_F(UpdateGameTest, ASecondPressInTheAirJumpsTheFrameAfterLanding) {
  Settle();
  KeyScript::space = true;
  UpdateGame();
  KeyScript::space = false;
  for (int i = 0; i < 10; ++i) UpdateGame();
  KeyScript::space = true;  // pressed again while still rising, then held
  int landedFrame = -1, jumpFrame = -1;
  for (int i = 0; i < 100 && jumpFrame < 0; ++i) {
    int wasAirborne = gameWorld.airborne;
    UpdateGame();
    // The frame where airborne drops from 1 to 0 is the landing. The pending press must then lift
    // the snowman on the very next frame.
    if (landedFrame < 0 && wasAirborne && !gameWorld.airborne) landedFrame = i;
    if (landedFrame >= 0 && i > landedFrame && gameWorld.airborne) jumpFrame = i;
  }
  ASSERT_GE(landedFrame, 0);
  EXPECT_EQ(jumpFrame, landedFrame + 1);
}

TEST_F(UpdateGameTest, AJumpRisesTwentyFramesAboutFourUnits) {
  Settle();
  float start = gameWorld.playerPos.y;
  KeyScript::space = true;
  int rising = 0;
  float top = start;
  for (int i = 0; i < 60; ++i) {
    float before = gameWorld.playerPos.y;
    UpdateGame();
    if (gameWorld.playerPos.y > before) ++rising;
    top = std::max(top, gameWorld.playerPos.y);
  }
  // The snowman moves by its speed before gravity cuts it by 0.02, so it rises 0.4 + 0.38 + ... +
  // 0.02 = 0.02 × 210 = 4.2 over 20 frames.
  EXPECT_EQ(rising, 20);
  EXPECT_NEAR(top - start, 4.2f, 0.01f);
}

struct JumpSoundCase {
  GameState state;
  bool sound;
};

class JumpSoundTest : public GameTest, public ::testing::WithParamInterface<JumpSoundCase> {};

TEST_P(JumpSoundTest, JumpsInEveryStateButIsSilentAfterTheGameEnds) {
  Settle();
  gameWorld.gameState = GetParam().state;
  KeyScript::space = true;
  // The jump itself happens in every state, including game over. Only the sound depends on the
  // state.
  UpdateGame();
  EXPECT_EQ(gameWorld.airborne, 1);
  EXPECT_GT(gameWorld.verticalSpeed, 0);
  bool played = std::count(SoundLog().begin(), SoundLog().end(), SoundCall{"jump", "Play"}) == 1;
  EXPECT_EQ(played, GetParam().sound);
}

INSTANTIATE_TEST_SUITE_P(States, JumpSoundTest,
                         ::testing::Values(JumpSoundCase{Title, true}, JumpSoundCase{Running, true},
                                           JumpSoundCase{GameOver, false}));

TEST_F(UpdateGameTest, RunningBobIsATwelveFrameCycle) {
  Settle();
  PressEnter();
  // Start the cycle from rest.
  RunUntil([] { return gameWorld.hopHeight == 0 && gameWorld.hopSpeed == 0; });
  // The heights rise by 0.1, 0.08, 0.06, 0.04 and 0.02, then mirror back down, so the bob speed
  // starts at 0.1 and loses 0.02 each frame. With the two frames that return to rest, the cycle
  // lasts twelve frames.
  const float heights[] = {0.1f, 0.18f, 0.24f, 0.28f, 0.3f, 0.3f, 0.28f, 0.24f, 0.18f, 0.1f};
  for (float h : heights) {
    UpdateGame();
    EXPECT_NEAR(gameWorld.hopHeight, h, 1e-5f);
  }
  UpdateGame();
  EXPECT_NEAR(gameWorld.hopHeight, 0, 1e-5f);
  UpdateGame();
  EXPECT_EQ(gameWorld.hopHeight, 0.0f);
  EXPECT_EQ(gameWorld.hopSpeed, 0.0f);
}

TEST_F(UpdateGameTest, SnowmanBehindTheCameraCatchesUp) {
  Settle();
  PressEnter();
  gameWorld.cameraPos.x = gameWorld.playerPos.x + 1;
  int fastFrames = 0;
  for (int i = 0; i < 40; ++i) {  // short enough that no new wall comes within reach
    float x = gameWorld.playerPos.x;
    UpdateGame();
    // A frame counts as fast when the snowman moves 0.18 instead of the camera's 0.15, gaining
    // 0.03. Closing a 1-unit gap takes ceil(1 / 0.03) = 34 such frames.
    if (std::fabs(gameWorld.playerPos.x - x - 0.18f) < 1e-4f) ++fastFrames;
  }
  EXPECT_EQ(fastFrames, 34);  // 1 unit at 0.03 per frame
  float lead = gameWorld.playerPos.x - gameWorld.cameraPos.x;
  EXPECT_GE(lead, 0);
  EXPECT_LE(lead, 0.03f + 1e-4f);
}

TEST_F(UpdateGameTest, FallingIntoAGapEndsTheRunAtMinusThirty) {
  Settle();
  PressEnter();
  // Turning every segment into a gap leaves nothing to land on, so the snowman can only fall.
  for (GroundSegment& s : gameWorld.segments) s.kind = 0;
  ASSERT_TRUE(RunUntil([] { return gameWorld.gameState == GameOver; }, 1000));
  // At game over the fall is cut off at exactly -30 and the vertical speed is set to 0.
  EXPECT_EQ(gameWorld.playerPos.y, -30.0f);
  EXPECT_EQ(gameWorld.verticalSpeed, 0.0f);
  EXPECT_EQ(SoundLog(), (std::vector<SoundCall>{{"bgm", "Stop"},
                                               {"bgm", "Rewind"},
                                               {"sad", "Rewind"},
                                               {"sad", "PlayLooping"}}));
  UpdateGame();
  UpdateGame();
  EXPECT_LT(gameWorld.playerPos.y, -30.0f) << "keeps falling on the game-over screen";
  EXPECT_EQ(SoundLog().size(), 4u) << "the game-over step runs once";
}

TEST_F(UpdateGameTest, LeftBehindByTheCameraEndsTheRun) {
  Settle();
  PressEnter();
  // A wall too high to jump holds the snowman while the camera runs on.
  for (GroundSegment& s : gameWorld.segments)
    if (s.x >= 4) s.y = 8;
  ASSERT_TRUE(RunUntil([] { return gameWorld.gameState == GameOver; }, 2000));
  // The oldest segment in the ring lies past the player, which means the course has moved on
  // without the snowman.
  EXPECT_GT(gameWorld.segments[gameWorld.nextSegment].x, gameWorld.playerPos.x);
  float behind = gameWorld.cameraPos.x - gameWorld.playerPos.x;
  EXPECT_GT(behind, 13.9f);
  EXPECT_LE(behind, 16.2f);
  EXPECT_NEAR(gameWorld.playerPos.x, 2.0f, 1e-4f) << "held one probe length from the wall at x 3";
}

TEST_F(UpdateGameTest, BothEndTestsInOneFrameEndLikeOne) {
  Settle();
  PressEnter();
  // y -29.99 with speed -1 crosses -30 in this frame, and the oldest segment at x 5 also leaves
  // the player behind. So both end tests fire together.
  gameWorld.playerPos = {0, -29.99f, 0};
  gameWorld.verticalSpeed = -1;
  gameWorld.segments[gameWorld.nextSegment].x = 5;  // also left behind
  UpdateGame();
  EXPECT_EQ(gameWorld.gameState, GameOver);
  EXPECT_EQ(bgm_.playing, false);
  EXPECT_EQ(bgm_.position, 0u);
  EXPECT_EQ(sad_.playing, true);
  EXPECT_EQ(sad_.looping, true);
  EXPECT_EQ(sad_.position, 0u);
  // Both end tests run the game-over sound step, so "sad" gets PlayLooping twice. The state still
  // ends as a single game over.
  EXPECT_EQ(std::count(SoundLog().begin(), SoundLog().end(), SoundCall{"sad", "PlayLooping"}), 2);
}

TEST_F(UpdateGameTest, BestClimbsOnlyWhenTheRunBeatsIt) {
  struct Case {
    float x;
    int best;
  } cases[] = {{499.99f, 500}, {500.5f, 500}, {501.0f, 501}, {731.2f, 731}};
  // The best becomes the whole-number part of x only when that is above 500: 500.5 truncates to
  // 500 and leaves the best unchanged, while 501.0 raises it to 501.
  for (const Case& c : cases) {
    gameWorld.hiScore = 500;
    gameWorld.playerPos.x = c.x;
    gameWorld.cameraPos.x = c.x;
    UpdateGame();
    EXPECT_EQ(gameWorld.hiScore, c.best) << c.x;
  }
}

}  // namespace
