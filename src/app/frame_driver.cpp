#include "app/frame_driver.h"

#include "assets/asset_catalogue.h"
#include "game/game_world.h"
#include "game/update_game.h"
#include "platform/device.h"
#include "render/draw_scene.h"

void (*frameFunction)() = nullptr;

namespace {

constexpr float kFieldOfView = 1.0471976f;  // 60 degrees
constexpr float kAspect = 1.3333334f;       // the 640 x 480 target
constexpr float kNearPlane = 1.0f;
constexpr float kFarPlane = 1000.0f;
constexpr uint32_t kOpaqueBlack = 0xFF000000;

void SetCamera(Device& d) {
  const Vec3 eye = gameWorld.cameraPos;
  // The camera never turns: it always looks along +z.
  Matrix view = MatrixLookAtLH(eye, {eye.x, eye.y, eye.z + 1.0f}, {0, 1, 0});
  Matrix projection = MatrixPerspectiveFovLH(kFieldOfView, kAspect, kNearPlane, kFarPlane);
  d.SetTransform(D3DTS_VIEW, view);
  d.SetTransform(D3DTS_PROJECTION, projection);
}

void RunFramePass() { RunFrame(); }

}  // namespace

int RunFrame() {
  if (UpdateGame() == 0) return 0;
  Device& d = *device;
  d.BeginScene();
  d.Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kOpaqueBlack, 1.0f);
  SetCamera(d);
  DrawScene();
  d.EndScene();
  int result = d.Present();
  // One reset per failed present; the next pass tries a whole frame again.
  if (result < 0) return d.Reset();
  return result;
}

void InstallFirstFrame() {
  afterInitGame = [] { frameFunction = RunFramePass; };
  frameFunction = InitGame;
}
