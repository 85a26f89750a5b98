#include "game/scenery.h"

#include <cstdlib>

#include "game/game_world.h"

namespace {

constexpr float kCloudRespawnLine = 18;
constexpr float kThemeLength = 250;
constexpr float kWeightStep = 0.016f;

// Four draws in this order: jump ahead, height, size, speed. The jump is
// counted from where the cloud is, not from the camera.
void RespawnCloud(Cloud& cloud) {
  cloud.x += static_cast<float>(6 * (rand() % 10 + 6));
  cloud.y = static_cast<float>(rand() % 6 + 10);
  cloud.size = static_cast<float>(rand() % 201 + 500) / 100;
  cloud.speed = static_cast<float>(rand() % 10 + 1) / 100;
}

}  // namespace

void UpdateClouds() {
  for (Cloud& cloud : gameWorld.clouds) {
    cloud.x -= cloud.speed;
    if (cloud.x < gameWorld.cameraPos.x - kCloudRespawnLine) RespawnCloud(cloud);
  }
}

// Fades use the theme picked in the previous frame; the new pick takes effect
// from the next one. Only the theme just before the current one fades out.
void UpdateTheme() {
  GameWorld& w = gameWorld;
  float& in = w.themeWeights[w.currentTheme];
  if (in < 1) {
    in += kWeightStep;
    if (in > 1) in = 1;
  }
  float& out = w.themeWeights[w.currentTheme == 0 ? kThemeCount - 1 : w.currentTheme - 1];
  if (out > 0) {
    out -= kWeightStep;
    if (out < 0) out = 0;
  }
  // Kept in 0..3 even for a position behind the start, which play never reaches.
  int stretch = static_cast<int>(w.playerPos.x / kThemeLength);
  w.currentTheme = (stretch % kThemeCount + kThemeCount) % kThemeCount;
}
