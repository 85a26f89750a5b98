// The whole state of the simulation: one record for the whole run, read and
// written directly by the game code, the drawing and the tests.
#pragma once

#include <cstdint>

#include "core/maths.h"

enum GameState : int32_t { Title = 0, Running = 1, GameOver = 2 };

// Index 0..3 of the four scenery sets; theme t lays ground of kind t + 1.
using SceneryTheme = int32_t;

// The highest a ground segment stands.
inline constexpr int kHighestSegmentY = 8;

struct GroundSegment {
  float x;
  float y;       // 0, 2, 4, 6 or 8
  int32_t kind;  // 0 gap, 1..4 ground of theme kind - 1
};

// Where every game puts the camera; it moves only along x from there.
inline constexpr Vec3 kCameraStart = {0, 7, -15};

struct Decoration {
  float x, y, z;
  int32_t kind;  // 0 free slot, 1..6 decoration model
};

struct Cloud {
  float x, y;
  int32_t active;
  float size;   // edge of the square billboard
  float speed;  // leftward drift per frame
};

constexpr int kSegmentCount = 16;
constexpr int kDecorationCount = 10;
constexpr int kCloudCount = 5;
constexpr int kThemeCount = 4;

struct GameWorld {
  Vec3 playerPos{0, 3, 0};
  Vec3 cameraPos{0, 0, 0};
  float verticalSpeed = 0;
  int32_t airborne = 0;
  float hopHeight = 0;
  float hopSpeed = 0;
  int32_t enterHeld = 0;
  int32_t spaceHeld = 0;
  int32_t gameState = Title;
  SceneryTheme currentTheme = 0;
  float themeWeights[kThemeCount] = {0, 0, 0, 0};
  GroundSegment segments[kSegmentCount] = {};
  int32_t nextSegment = 0;
  int32_t sameHeightRun = 0;
  int32_t gapRun = 0;
  Decoration decorations[kDecorationCount] = {};
  Cloud clouds[kCloudCount] = {};
  int32_t hiScore = 500;
  float wallProbeLength = 0;
};

extern GameWorld gameWorld;

// Puts the world into the state of a new game on the title screen and starts
// the music.
void ResetGame();
