#include "bench_session.h"

#include <memory>

#include "app/frame_driver.h"
#include "app/game_session.h"
#include "assets/asset_catalogue.h"
#include "core/temp_folder.h"
#include "game/game_keys.h"
#include "game/game_world.h"

namespace {

constexpr uint32_t kCourseSeed = 20061;
constexpr uint32_t kOpaqueBlack = 0xFF000000;

// Game overs write their Score.txt where nobody keeps one, and every run
// starts from the same best score.
std::unique_ptr<TempFolder> saves;
std::unique_ptr<GameSession> session;

// A key counts once per press, so Enter is let go for a frame after each use.
bool ScriptedKeys(GameKey key) {
  const GameWorld& w = gameWorld;
  if (key == GameKey::Enter) return w.gameState != Running && w.enterHeld == 0;
  return w.airborne == 0;
}

bool StartGame(std::string* error) {
  saves = std::make_unique<TempFolder>("quillane-frame-bench");
  if (saves->path().empty()) {
    *error = saves->error();
    return false;
  }
  session = std::make_unique<GameSession>();
  SessionSettings settings;
  settings.dataFolder = QUILLANE_GAME_DIR;
  settings.saveFolder = saves->path();
  settings.hidden = true;
  if (!session->Open(settings, error)) return false;
  isKeyDown = ScriptedKeys;
  randomSeedOverride = kCourseSeed;
  frameFunction();  // the loading pass
  return true;
}

}  // namespace

GlDevice* OpenGameSession(std::string* error) {
  if (!session && !StartGame(error)) return nullptr;
  return &session->gl();
}

void CloseGameSession() {
  session.reset();
  saves.reset();
}

Window& SessionWindow() { return session->window(); }

void PumpSessionEvents() { session->window().PumpEvents(); }

bool RunGameFrame() {
  const bool wasOver = gameWorld.gameState == GameOver;
  RunFrame();
  return !(wasOver && gameWorld.gameState != GameOver);
}

void RunEmptyFrame() {
  device->BeginScene();
  device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kOpaqueBlack, 1.0f);
  device->EndScene();
  device->Present();
}
