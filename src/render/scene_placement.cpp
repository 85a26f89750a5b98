#include "render/scene_placement.h"

#include "game/game_world.h"

SceneMatrices sceneMatrices;

const Vec3 partOffsets[15] = {
    {-1.1f, -0.7f, 0},   // left hand, in the snowman's frame
    {1.1f, -0.7f, 0},    // right hand
    {0, 1.4f, -0.7f},    // nose
    {0, 0.1f, 0},        // muffler
    {0, 1.4f, 0.4f},     // bucket
    {-6, 10.5f, 0},      // title, left half (fixed in the world)
    {4, 10.5f, 0},       // title, right half
    {-3, 7, -4},         // PUSH, x follows the camera, half size
    {2, 7, -4},          // ENTER, likewise
    {10.5f, 14, 0},      // "m" after the score
    {-5, 14, 0},         // "m" after the best score
    {-9, 15.1f, 0},      // best-score label
    {6, 15.1f, 0},       // score label
    {-0.1f, 10, -4},     // GAME OVER
    {4, 2, 2},           // board (fixed in the world)
};

namespace {

// The model's -z axis faces the running direction (+x).
constexpr float kFaceRunningDirection = -1.5707964f;

Matrix At(Vec3 p) { return MatrixTranslation(p.x, p.y, p.z); }

Matrix FollowingCamera(int row, float cameraX) {
  const Vec3& p = partOffsets[row];
  return MatrixTranslation(p.x + cameraX, p.y, p.z);
}

void PlaceSnowman(const GameWorld& w, SceneMatrices& m) {
  // The running bob shows only while the snowman stands.
  float bodyY = w.airborne ? w.playerPos.y : w.playerPos.y + w.hopHeight;
  m.bodyMatrix = MatrixMultiply(MatrixRotationY(kFaceRunningDirection),
                                MatrixTranslation(w.playerPos.x, bodyY, w.playerPos.z));
  Matrix* parts[5] = {&m.leftHandMatrix, &m.rightHandMatrix, &m.noseMatrix, &m.mufflerMatrix,
                      &m.bucketMatrix};
  for (int i = 0; i < 5; ++i) *parts[i] = MatrixMultiply(At(partOffsets[i]), m.bodyMatrix);
}

void PlaceScreens(float cameraX, SceneMatrices& m) {
  m.title1Matrix = At(partOffsets[5]);
  m.title2Matrix = At(partOffsets[6]);
  Matrix half = MatrixScaling(0.5f, 0.5f, 0.5f);
  m.pushMatrix = MatrixMultiply(half, FollowingCamera(7, cameraX));
  m.enterMatrix = MatrixMultiply(half, FollowingCamera(8, cameraX));
  m.scoreMeterMatrix = FollowingCamera(9, cameraX);
  m.bestMeterMatrix = FollowingCamera(10, cameraX);
  m.hiScoreLabelMatrix = FollowingCamera(11, cameraX);
  m.scoreLabelMatrix = FollowingCamera(12, cameraX);
  m.gameOverMatrix = FollowingCamera(13, cameraX);
}

// Digits stand 1 unit apart, most significant first. The best-score offset
// is summed in double and rounded once.
void PlaceDigits(float cameraX, SceneMatrices& m) {
  for (int i = 0; i < 5; ++i) {
    m.scoreDigitMatrices[i] = MatrixTranslation(static_cast<float>(i + 5) + cameraX, 14, 0);
    double bestX = (i + 5) + static_cast<double>(cameraX) - 15.5;
    m.bestDigitMatrices[i] = MatrixTranslation(static_cast<float>(bestX), 14, 0);
  }
}

}  // namespace

void PlaceScene() {
  const GameWorld& w = gameWorld;
  SceneMatrices& m = sceneMatrices;
  PlaceSnowman(w, m);
  PlaceScreens(w.cameraPos.x, m);
  PlaceDigits(w.cameraPos.x, m);
  m.boardMatrix = At(partOffsets[14]);
}
