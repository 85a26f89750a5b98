// The game in a web page. The same start-up as the desktop program (device
// state, sound, light, best score, then InitGame as the first frame), but a
// page cannot loop: the browser calls back once per display refresh, and
// the frame clock decides how many game frames each callback runs, so that
// the game advances exactly 60 frames a second on any display.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <string>

#include "app/device_setup.h"
#include "app/frame_driver.h"
#include "assets/asset_catalogue.h"
#include "game/game_keys.h"
#include "game/game_sounds.h"
#include "game/game_world.h"
#include "game/hi_score.h"
#include "game/scene_hook.h"
#include "platform/gl_device.h"
#include "platform/message_box.h"
#include "platform/web/frame_clock.h"
#include "platform/web/saved_score.h"
#include "platform/web/web_keys.h"
#include "platform/window.h"
#include "render/scene_placement.h"
#include "sound/sound_buffers.h"
#include "web/page_options.h"

namespace {

constexpr int32_t kSilence = -10000;

struct Page {
  PageOptions options;
  Window window;
  std::unique_ptr<GlDevice> gl;
  FrameClock clock;
  long framesAdvanced = 0;
  long runStartedAt = 0;  // the frame that started the latest run
  long overAt = 0;        // the frame that ended it
  int32_t lastState = Title;
  bool held = false;
};

Page page;

bool PageKeyDown(GameKey key) {
  return IsGameKeyDown(key == GameKey::Enter ? InputKey::Enter : InputKey::Space);
}

// A game over is the only time the game writes Score.txt.
void NoteStateChange() {
  const int32_t now = gameWorld.gameState;
  if (now == page.lastState) return;
  page.lastState = now;
  if (now == Running) page.runStartedAt = page.framesAdvanced;
  if (now == GameOver) {
    page.overAt = page.framesAdvanced;
    KeepSavedScore();
  }
}

bool ShouldHold() {
  const PageOptions& o = page.options;
  if (o.holdAtFrame > 0 && page.framesAdvanced >= o.holdAtFrame) return true;
  return o.holdAfterOver >= 0 && page.overAt > 0 &&
         page.framesAdvanced >= page.overAt + o.holdAfterOver;
}

void AdvanceOneFrame() {
  frameFunction();
  ++page.framesAdvanced;
  EndOfFrameKeys();
  NoteStateChange();
  if (page.framesAdvanced == 1) {
    EM_ASM({
      if (Module.onFirstFrame) Module.onFirstFrame();
    });
  }
}

EM_BOOL OnAnimationFrame(double nowMs, void*) {
  const int due = page.clock.FramesDue(nowMs);
  for (int i = 0; i < due && !page.held; ++i) {
    AdvanceOneFrame();
    page.held = ShouldHold();
  }
  return page.held ? EM_FALSE : EM_TRUE;
}

bool StartDevice() {
  if (!OpenGameWindow(page.window, false)) return false;
  std::string error;
  page.gl = GlDevice::Create(page.window, &error);
  if (page.gl == nullptr) {
    ReportStartupError(StartupError::Context, error.c_str());
    return false;
  }
  // The browser paces presenting; the device must never sleep.
  page.gl->pacer().SetEnabled(false);
  device = page.gl.get();
  return true;
}

}  // namespace

// What the page's tests read.
extern "C" {
EMSCRIPTEN_KEEPALIVE long quillane_web_frames() { return page.framesAdvanced; }
EMSCRIPTEN_KEEPALIVE int quillane_web_state() { return static_cast<int>(gameWorld.gameState); }
EMSCRIPTEN_KEEPALIVE int quillane_web_best() { return gameWorld.hiScore; }
EMSCRIPTEN_KEEPALIVE int quillane_web_distance() { return static_cast<int>(gameWorld.playerPos.x); }
EMSCRIPTEN_KEEPALIVE float quillane_web_height() { return gameWorld.playerPos.y; }
EMSCRIPTEN_KEEPALIVE long quillane_web_run_started_at() { return page.runStartedAt; }
EMSCRIPTEN_KEEPALIVE long quillane_web_over_at() { return page.overAt; }
EMSCRIPTEN_KEEPALIVE int quillane_web_held() { return page.held ? 1 : 0; }
}

int main(int argc, char** argv) {
  page.options = ParsePageOptions(argc, argv);
  RestoreSavedScore();
  if (!StartDevice()) return 0;
  SetFixedStates(*device);
  InitSound();
  SetSceneLight(*device);
  LoadHiScore();
  isKeyDown = PageKeyDown;
  placeScene = PlaceScene;
  InstallFirstFrame();
  if (page.options.seed) randomSeedOverride = page.options.seed;
  // The first pass loads every asset and draws nothing; the browser's
  // callbacks draw from the second on.
  frameFunction();
  if (page.options.quietMusic) bgmSound->SetVolume(kSilence);
  page.lastState = gameWorld.gameState;
  emscripten_request_animation_frame_loop(OnAnimationFrame, nullptr);
  return 0;
}
