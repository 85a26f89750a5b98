#include "game/update_game.h"

#include "game/course.h"
#include "game/game_keys.h"
#include "game/game_sounds.h"
#include "game/game_world.h"
#include "game/hi_score.h"
#include "game/probes.h"
#include "game/scenery.h"
#include "game/scene_hook.h"

namespace {

// Speeds are per frame: the game is paced by presenting, not by a clock.
constexpr float kRunSpeed = 0.15f;
constexpr float kCatchUpSpeed = 0.18f;
constexpr float kHopPush = 0.1f;
constexpr float kHopDecay = 0.02f;
constexpr float kJumpSpeed = 0.4f;
constexpr float kGravity = 0.02f;
constexpr float kFallLimit = -30.0f;

// Returns false when Enter restarted the game: the rest of the frame is skipped.
bool HandleEnter(GameWorld& w) {
  if (!isKeyDown(GameKey::Enter)) {
    w.enterHeld = 0;
    return true;
  }
  if (w.enterHeld) return true;
  w.enterHeld = 1;
  if (w.gameState == Title) {
    w.gameState = Running;
  } else if (w.gameState == GameOver) {
    sadSound->Stop();
    ResetGame();
    return false;
  }
  return true;
}

void RunStep(GameWorld& w) {
  float speed = w.cameraPos.x > w.playerPos.x ? kCatchUpSpeed : kRunSpeed;
  w.playerPos.x += speed;
  w.cameraPos.x += kRunSpeed;
  w.hopHeight += kHopPush;
  ProbeWall(Vec3{1, 0, 0}, w.playerPos);
  AdvanceCourse();
}

void HandleSpace(GameWorld& w) {
  if (!isKeyDown(GameKey::Space)) {
    w.spaceHeld = 0;
    return;
  }
  if (w.airborne || w.spaceHeld) return;
  w.verticalSpeed = kJumpSpeed;
  w.airborne = 1;
  w.spaceHeld = 1;
  if (w.gameState != GameOver) jumpSound->Play(0, 0, 0);
}

void ApplyGravityAndBob(GameWorld& w) {
  w.playerPos.y += w.verticalSpeed;
  w.verticalSpeed -= kGravity;
  w.hopHeight += w.hopSpeed;
  w.hopSpeed -= kHopDecay;
  if (w.hopHeight < 0) {
    w.hopHeight = 0;
    w.hopSpeed = 0;
  }
}

void RaiseLiveBest(GameWorld& w) {
  int distance = static_cast<int>(w.playerPos.x);
  if (distance > w.hiScore) w.hiScore = distance;
}

// Both tests are made even when the first one has just ended the run; the
// game-over step is safe to run twice.
void TestRunEnd(GameWorld& w) {
  if (w.gameState == GameOver) return;
  if (w.playerPos.y <= kFallLimit) {
    w.playerPos.y = kFallLimit;
    w.verticalSpeed = 0;
    EnterGameOver();
  }
  if (w.segments[w.nextSegment].x > w.playerPos.x) EnterGameOver();
}

}  // namespace

void EnterGameOver() {
  bgmSound->Stop();
  bgmSound->SetCurrentPosition(0);
  SaveHiScore();
  sadSound->SetCurrentPosition(0);
  gameWorld.gameState = GameOver;
  sadSound->Play(0, 0, DSBPLAY_LOOPING);
}

int UpdateGame() {
  GameWorld& w = gameWorld;
  if (!HandleEnter(w)) return 0;
  if (w.gameState == Running) RunStep(w);
  HandleSpace(w);
  ApplyGravityAndBob(w);
  RaiseLiveBest(w);
  if (w.verticalSpeed < 0) ProbeGround(w.playerPos);
  TestRunEnd(w);
  if (placeScene) placeScene();
  UpdateClouds();
  UpdateTheme();
  return 1;
}
