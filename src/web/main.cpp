// The game in a web page: the same game session as the desktop program, but
// a page cannot loop: the browser calls back once per display refresh, and
// the frame clock decides how many game frames each callback runs, so that
// the game advances exactly 60 frames a second on any display.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "app/frame_driver.h"
#include "app/game_session.h"
#include "assets/asset_catalogue.h"
#include "game/game_sounds.h"
#include "game/game_world.h"
#include "game/update_game.h"
#include "platform/web/frame_clock.h"
#include "platform/web/save_folder.h"
#include "platform/web/web_keys.h"
#include "web/page_options.h"

namespace {

constexpr int32_t kSilence = -10000;

struct Page {
  PageOptions options;
  GameSession session;
  FrameClock clock;
  long framesAdvanced = 0;
  long runStartedAt = 0;  // the frame that started the latest run
  long overAt = 0;        // the frame that ended it
  int32_t lastState = Title;
  bool held = false;
  bool shownFirst = false;
};

Page page;

// A game over is the only time the game writes Score.txt.
void NoteStateChange() {
  const int32_t now = gameWorld.gameState;
  if (now == page.lastState) return;
  page.lastState = now;
  if (now == Running) page.runStartedAt = page.framesAdvanced;
  if (now == GameOver) {
    page.overAt = page.framesAdvanced;
    KeepSaveFolder();
  }
}

bool ShouldHold() {
  const PageOptions& o = page.options;
  if (o.holdAtFrame > 0 && page.framesAdvanced >= o.holdAtFrame) return true;
  return o.holdAfterOver >= 0 && page.overAt > 0 &&
         page.framesAdvanced >= page.overAt + o.holdAfterOver;
}

// Returns whether the frame has a picture to show (the restart frame has none).
bool AdvanceOneFrame() {
  const bool shows = UpdateGame() != 0;
  ++page.framesAdvanced;
  EndOfFrameKeys();
  NoteStateChange();
  return shows;
}

void ShowFrame() {
  DrawFrame();
  if (page.shownFirst) return;
  page.shownFirst = true;
  EM_ASM({
    if (Module.onFirstFrame) Module.onFirstFrame();
  });
}

// The page shows what the callback ends with; a frame drawn before that
// would be overwritten unseen, and on a software renderer each one costs
// about as much as the whole rest of the callback.
EM_BOOL OnAnimationFrame(double nowMs, void*) {
  const int due = page.clock.FramesDue(nowMs);
  bool shows = false;
  for (int i = 0; i < due && !page.held; ++i) {
    shows = AdvanceOneFrame();
    page.held = ShouldHold();
  }
  if (shows) ShowFrame();
  return page.held ? EM_FALSE : EM_TRUE;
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
  SessionSettings settings;
  settings.saveFolder = kPageSaveFolder;
  settings.useThreads = false;
  if (!page.session.Open(settings, nullptr)) return 0;
  // The browser paces presenting; the device must never sleep.
  page.session.gl().pacer().SetEnabled(false);
  if (page.options.seed) randomSeedOverride = page.options.seed;
  // The first pass loads every asset and draws nothing; the browser's
  // callbacks draw from the second on.
  frameFunction();
  if (page.options.quietMusic) bgmSound->SetVolume(kSilence);
  page.lastState = gameWorld.gameState;
  emscripten_request_animation_frame_loop(OnAnimationFrame, nullptr);
  return 0;
}
