#include "game/game_world.h"

#include <cstdlib>

#include "game/game_sounds.h"

GameWorld gameWorld;

namespace {

void LayStartCourse() {
  for (int i = 0; i < kSegmentCount; ++i)
    gameWorld.segments[i] = GroundSegment{static_cast<float>(2 * i - 14), 0.0f, 1};
}

// Four draws per cloud, in this order: x, y, size, speed.
void ScatterClouds() {
  for (Cloud& cloud : gameWorld.clouds) {
    cloud.x = static_cast<float>(rand() % 60 - 9);
    cloud.y = static_cast<float>(rand() % 6 + 10);
    cloud.active = 1;
    cloud.size = static_cast<float>(rand() % 201 + 500) / 100;
    cloud.speed = static_cast<float>(rand() % 10 + 1) / 100;
  }
}

}  // namespace

// gapRun, airborne, the bob, the key edge flags and hiScore carry over from
// the previous game on purpose: a held Enter must not also leave the title,
// and the best score survives restarts.
void ResetGame() {
  LayStartCourse();
  ScatterClouds();
  gameWorld.playerPos = {0, 3, 0};
  gameWorld.cameraPos = kCameraStart;
  gameWorld.wallProbeLength = 1;
  for (Decoration& decoration : gameWorld.decorations) decoration.kind = 0;
  gameWorld.verticalSpeed = 0;
  gameWorld.nextSegment = 0;
  gameWorld.sameHeightRun = 0;
  gameWorld.gameState = Title;
  // Not rewound here: the game-over step has already rewound it.
  bgmSound->Play(0, 0, DSBPLAY_LOOPING);
  gameWorld.themeWeights[0] = 1;
  gameWorld.themeWeights[1] = 0;
  gameWorld.themeWeights[2] = 0;
  gameWorld.themeWeights[3] = 0;
  gameWorld.currentTheme = 0;
}
