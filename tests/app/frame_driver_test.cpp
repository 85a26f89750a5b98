// One frame as the main loop runs it: update, then clear, camera, scene and
// present; the restart frame that shows nothing; a lost device; and the
// first pass that only loads.
#include "app/frame_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app_fixture.h"
#include "render/draw_scene.h"

namespace {

using FrameDriverTest = AppTest;

std::vector<CallKind> Kinds(const std::vector<RecordedCall>& calls) {
  std::vector<CallKind> kinds;
  for (const RecordedCall& c : calls) kinds.push_back(c.kind);
  return kinds;
}

// Where a world point lands on the screen: x and y from -1 to 1 across the
// picture, z from 0 at the near plane to 1 at the far plane.
Vec3 Project(Vec3 p, const Matrix& view, const Matrix& projection) {
  return TransformCoord(TransformCoord(p, view), projection);
}

TEST_F(FrameDriverTest, FrameClearsLooksAlongZDrawsTheSceneAndPresentsInThatOrder) {
  StartRun();
  for (int i = 0; i < 30; ++i) RunFrame();
  recorder_.ClearLog();
  ASSERT_EQ(RunFrame(), 0);
  const std::vector<RecordedCall> frame = recorder_.Calls();

  ASSERT_GE(frame.size(), 6u);
  EXPECT_EQ(frame[0].kind, CallKind::BeginScene);
  ASSERT_EQ(frame[1].kind, CallKind::Clear);
  EXPECT_EQ(frame[1].value, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER);
  EXPECT_EQ(frame[1].color, 0xFF000000u);
  EXPECT_EQ(frame[1].z, 1.0f);
  ASSERT_EQ(frame[2].kind, CallKind::SetTransform);
  EXPECT_EQ(frame[2].state, D3DTS_VIEW);
  ASSERT_EQ(frame[3].kind, CallKind::SetTransform);
  EXPECT_EQ(frame[3].state, D3DTS_PROJECTION);
  EXPECT_EQ(frame[frame.size() - 2].kind, CallKind::EndScene);
  EXPECT_EQ(frame.back().kind, CallKind::Present);
  EXPECT_EQ(recorder_.Count(CallKind::Reset), 0u);

  // Between the camera and the end of the scene: exactly what the scene
  // drawing does for this world, once.
  recorder_.ClearLog();
  DrawScene();
  const std::vector<CallKind> kinds = Kinds(frame);
  EXPECT_EQ(std::vector<CallKind>(kinds.begin() + 4, kinds.end() - 2), Kinds(recorder_.Calls()));
}

TEST_F(FrameDriverTest,
       CameraSitsAtCameraPosLooksAlongZWithSixtyDegreesFourThirdsNearOneFarThousand) {
  StartRun();
  for (int i = 0; i < 20; ++i) RunFrame();
  recorder_.ClearLog();
  RunFrame();
  // The camera follows the update of this same frame.
  const Vec3 eye = gameWorld.cameraPos;
  const Matrix view = recorder_.Calls()[2].matrix;
  const Matrix projection = recorder_.Calls()[3].matrix;

  const float tan30 = std::tan(3.14159265f / 6);
  struct Case {
    const char* what;
    Vec3 offset;  // from the eye, in world units
    Vec3 screen;
  };
  const Case cases[] = {
      {"straight ahead on the near plane", {0, 0, 1}, {0, 0, 0}},
      {"straight ahead on the far plane", {0, 0, 1000}, {0, 0, 1}},
      {"top edge, 60 degrees high", {0, 10 * tan30, 10}, {0, 1, -1}},
      {"right edge, 4:3 wide", {10 * tan30 * 4 / 3, 0, 10}, {1, 0, -1}},
      {"world up is screen up, +x is right",
       {1, 1, 10},
       {1 / (10 * tan30 * 4 / 3), 1 / (10 * tan30), -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vec3 s = Project(eye + c.offset, view, projection);
    EXPECT_NEAR(s.x, c.screen.x, 1e-4f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-4f);
    if (c.screen.z >= 0) {
      EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
    }
  }
  // Just behind the near plane and just beyond the far one fall outside 0..1.
  EXPECT_LT(Project(eye + Vec3{0, 0, 0.99f}, view, projection).z, 0);
  EXPECT_GT(Project(eye + Vec3{0, 0, 1001}, view, projection).z, 1);
}

TEST_F(FrameDriverTest, RestartFrameBeginsClearsDrawsAndPresentsNothingThenTheNewGameIsDrawn) {
  StartRun();
  gameWorld.gameState = GameOver;
  RunFrame();  // Enter seen up once, so the next press counts
  recorder_.ClearLog();
  ScriptedKeys::enter = true;
  EXPECT_EQ(RunFrame(), 0);
  EXPECT_TRUE(recorder_.Calls().empty());
  EXPECT_EQ(gameWorld.gameState, Title);

  // Enter still held: the new game's title screen is drawn as usual.
  RunFrame();
  ScriptedKeys::enter = false;
  EXPECT_EQ(gameWorld.gameState, Title);
  EXPECT_EQ(recorder_.Count(CallKind::BeginScene), 1u);
  EXPECT_EQ(recorder_.Count(CallKind::Present), 1u);
}

TEST_F(FrameDriverTest, EveryFailedPresentIsAnsweredWithOneResetWhileTheGameAdvances) {
  struct Case {
    int present, reset;
    size_t resetsPerFrame;
    int returned;
  };
  const Case cases[] = {
      {0, 0, 0, 0},     // shown
      {1, -9, 0, 1},    // shown, with a note: not a failure
      {-1, 0, 1, 0},    // lost, and the reset worked
      {-1, -5, 1, -5},  // lost, and the reset failed too: tried again next pass
  };
  StartRun();
  FlattenCourse();
  for (const Case& c : cases) {
    SCOPED_TRACE("present " + std::to_string(c.present) + ", reset " + std::to_string(c.reset));
    recorder_.presentResult = c.present;
    recorder_.resetResult = c.reset;
    for (int pass = 0; pass < 3; ++pass) {
      const float cameraX = gameWorld.cameraPos.x;
      recorder_.ClearLog();
      EXPECT_EQ(RunFrame(), c.returned);
      EXPECT_GT(gameWorld.cameraPos.x, cameraX);
      EXPECT_EQ(recorder_.Count(CallKind::Present), 1u);
      EXPECT_EQ(recorder_.Count(CallKind::Reset), c.resetsPerFrame);
      if (c.resetsPerFrame == 1) {
        EXPECT_EQ(recorder_.Calls().back().kind, CallKind::Reset);
      }
    }
  }
  EXPECT_EQ(gameWorld.gameState, Running);
}

TEST_F(FrameDriverTest, FirstPassLoadsAndDrawsNothingTheSecondRunsAFrame) {
  gameWorld.gameState = GameOver;  // InitGame must start a new game
  InstallFirstFrame();
  ASSERT_NE(frameFunction, nullptr);
  frameFunction();
  for (CallKind kind : {CallKind::BeginScene, CallKind::Clear, CallKind::DrawSubset,
                        CallKind::DrawPrimitiveUP, CallKind::EndScene, CallKind::Present})
    EXPECT_EQ(recorder_.Count(kind), 0u) << static_cast<int>(kind);
  EXPECT_NE(cloudTexture, 0u);
  EXPECT_EQ(gameWorld.gameState, Title);

  recorder_.ClearLog();
  frameFunction();
  EXPECT_EQ(recorder_.Count(CallKind::CreateTexture), 0u) << "loaded a second time";
  EXPECT_EQ(recorder_.Count(CallKind::BeginScene), 1u);
  EXPECT_EQ(recorder_.Count(CallKind::Present), 1u);
  frameFunction();
  EXPECT_EQ(recorder_.Count(CallKind::Present), 2u);
}

}  // namespace
