/*
 * Checks the world matrices PlaceScene writes into sceneMatrices: the snowman's parts follow the
 * player and its bob, the score, labels and prompts follow the camera only in x, and the titles
 * and board stay fixed. Each test reads positions back by transforming points through those
 * matrices.
 */
#include "game/game_fixture.h"
#include "game/scene_hook.h"
#include "render/scene_placement.h"

namespace {

Vec3 Origin(const Matrix& m) { return TransformCoord({0, 0, 0}, m); }

void ExpectAt(Vec3 got, Vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

class PlacementTest : public GameTest {
 protected:
  // Sets only these four inputs before PlaceScene; the rest of the world keeps GameTest's state.
  void Place(Vec3 player, int airborne, float hop, float cameraX) {
    gameWorld.playerPos = player;
    gameWorld.airborne = airborne;
    gameWorld.hopHeight = hop;
    gameWorld.cameraPos.x = cameraX;
    PlaceScene();
  }
};

TEST_F(PlacementTest, SnowmanPartsTurnWithTheBodyAndRiseWithTheBob) {
  // A grounded snowman rises by its hop height and an airborne one does not, so hop 0.3 lifts the
  // parts only when airborne is 0.
  struct Case {
    int airborne;
    float hop;
    float rise;
  } cases[] = {{0, 0, 0}, {0, 0.3f, 0.3f}, {1, 0.3f, 0}};
  for (const Case& c : cases) {
    Place({10, 2, 0}, c.airborne, c.hop, 0);
    const SceneMatrices& m = sceneMatrices;
    float r = c.rise;
    ExpectAt(Origin(m.leftHandMatrix), {10, 1.3f + r, -1.1f}, "left hand");
    ExpectAt(Origin(m.rightHandMatrix), {10, 1.3f + r, 1.1f}, "right hand");
    ExpectAt(Origin(m.noseMatrix), {10.7f, 3.4f + r, 0}, "nose");
    ExpectAt(Origin(m.mufflerMatrix), {10, 2.1f + r, 0}, "muffler");
    ExpectAt(Origin(m.bucketMatrix), {9.6f, 3.4f + r, 0}, "bucket");
    // The model's -z faces the running direction, its +x faces away from the camera.
    ExpectAt(TransformCoord({1, 0, 0}, m.bodyMatrix), {10, 2 + r, 1}, "body +x");
    ExpectAt(TransformCoord({0, 0, -1}, m.bodyMatrix), {11, 2 + r, 0}, "body -z");
  }
}

TEST_F(PlacementTest, CameraRelativeItemsFollowOnlyInX) {
  for (float cam : {0.0f, 100.0f}) {
    Place({cam, 2, 0}, 0, 0, cam);
    const SceneMatrices& m = sceneMatrices;
    for (int i = 0; i < 5; ++i) {
      ExpectAt(Origin(m.scoreDigitMatrices[i]), {cam + 5 + i, 14, 0}, "score digit");
      ExpectAt(Origin(m.bestDigitMatrices[i]), {cam - 10.5f + i, 14, 0}, "best digit");
    }
    ExpectAt(Origin(m.scoreMeterMatrix), {cam + 10.5f, 14, 0}, "score m");
    ExpectAt(Origin(m.bestMeterMatrix), {cam - 5, 14, 0}, "best m");
    ExpectAt(Origin(m.hiScoreLabelMatrix), {cam - 9, 15.1f, 0}, "best label");
    ExpectAt(Origin(m.scoreLabelMatrix), {cam + 6, 15.1f, 0}, "score label");
    ExpectAt(Origin(m.gameOverMatrix), {cam - 0.1f, 10, -4}, "game over");
    ExpectAt(Origin(m.title1Matrix), {-6, 10.5f, 0}, "title 1 stays");
    ExpectAt(Origin(m.title2Matrix), {4, 10.5f, 0}, "title 2 stays");
    ExpectAt(Origin(m.boardMatrix), {4, 2, 2}, "board stays");
    // Prompts are halved about their own origin, then moved.
    ExpectAt(TransformCoord({2, 0, 0}, m.pushMatrix), {cam - 2, 7, -4}, "push");
    ExpectAt(TransformCoord({2, 2, 0}, m.enterMatrix), {cam + 3, 8, -4}, "enter");
  }
}

TEST_F(PlacementTest, UpdateGamePlacesAfterTheFrameMoves) {
  // The hook is set only for this call and cleared after it, so UpdateGame in other tests does not
  // place the scene.
  placeScene = PlaceScene;
  KeyScript::enter = true;
  UpdateGame();
  placeScene = nullptr;
  // 5.15 is 5 past a camera at 0.15, the camera's x after the step UpdateGame took.
  ExpectAt(Origin(sceneMatrices.scoreDigitMatrices[0]), {5.15f, 14, 0}, "camera after the step");
}

}  // namespace
