/*
 * Runs a frame as an update followed by a draw. The main loop goes through frameFunction, which
 * starts as InitGame and is switched to RunFramePass by the afterInitGame hook.
 */
#include "app/frame_driver.h"

#include "assets/asset_catalogue.h"
#include "game/game_world.h"
#include "game/update_game.h"
#include "platform/device.h"
#include "render/camera.h"
#include "render/draw_scene.h"

void (*frameFunction)() = nullptr;

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000;

void SetCamera(Device& d) {
  d.SetTransform(D3DTS_VIEW, CameraView());
  d.SetTransform(D3DTS_PROJECTION, CameraProjection());
}

// Adapts RunFrame to frameFunction's void signature, dropping its result.
void RunFramePass() { RunFrame(); }

}  // namespace

int RunFrame() {
  if (UpdateGame() == 0) return 0;
  return DrawFrame();
}

int DrawFrame() {
  Device& d = *device;
  d.BeginScene();
  // Colour goes to opaque black and depth to 1.0, the far end, before the camera is set.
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
  // Runs once InitGame finishes, so every later pass runs a whole frame.
  afterInitGame = [] { frameFunction = RunFramePass; };
  frameFunction = InitGame;
}
