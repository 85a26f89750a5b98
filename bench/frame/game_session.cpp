/*
 * Runs the game in a hidden window on a fixed course with a scripted player, building the window
 * and OpenGL device itself. EnterScratchFolder moves the process into a temporary folder of its
 * own, with a link to the material folder, so the game's relative paths resolve and its writes
 * land there; LeaveScratchFolder returns and deletes it. OpenGameSession starts the game on its
 * first call and points the global device at it; CloseGameSession takes it down in reverse.
 * RunGameFrame and RunEmptyFrame use the global device, so they need an open session.
 */
#include "game_session.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/frame_driver.h"
#include "app/program.h"
#include "assets/asset_catalogue.h"
#include "game/game_keys.h"
#include "game/game_world.h"
#include "platform/gl_device.h"
#include "platform/window.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kCourseSeed = 20061;
constexpr uint32_t kOpaqueBlack = 0xFF000000;

fs::path scratchFolder;
fs::path startFolder;
Window* window = nullptr;
std::unique_ptr<GlDevice> gl;

// A key counts once per press, so Enter is let go for a frame after each use.
bool ScriptedKeys(GameKey key) {
  const GameWorld& w = gameWorld;
  if (key == GameKey::Enter) return w.gameState != Running && w.enterHeld == 0;
  return w.airborne == 0;
}

bool StartGame(std::string* error) {
  // Static, so the window outlives this call and stays valid until CloseGameSession closes it.
  static Window theWindow;
  window = &theWindow;
  if (window->Open(true) != StartupError::None) {
    *error = std::string("no hidden game window: ") + SDL_GetError();
    return false;
  }
  gl = CreateGameDevice(*window);
  if (!gl) {
    *error = "no OpenGL device";
    return false;
  }
  // Set before PrepareGame, which is handed the same device through this global.
  device = gl.get();
  PrepareGame(*device);
  // Installed before the loading pass, so the game reads scripted keys from its first frame on.
  isKeyDown = ScriptedKeys;
  randomSeedOverride = kCourseSeed;
  frameFunction();  // the loading pass
  return true;
}

}  // namespace

bool EnterScratchFolder() {
  std::error_code error;
  startFolder = fs::current_path(error);
  scratchFolder = fs::temp_directory_path(error) /
                  ("quillane-frame-bench-" + std::to_string(static_cast<long>(getpid())));
  // Clears anything left by an earlier process with the same id before the folder is rebuilt.
  fs::remove_all(scratchFolder, error);
  fs::create_directories(scratchFolder, error);
  fs::create_directory_symlink(QUILLANE_MATERIAL_DIR, scratchFolder / "Material", error);
  if (!error) fs::current_path(scratchFolder, error);
  // Checked after the change of folder, so it confirms the link resolves where the game will look.
  if (!error && MaterialFolderExists()) return true;
  std::fprintf(stderr, "quillane-frame-bench: no scratch folder linked to %s: %s\n",
               QUILLANE_MATERIAL_DIR, error.message().c_str());
  return false;
}

void LeaveScratchFolder() {
  std::error_code error;
  fs::current_path(startFolder, error);
  fs::remove_all(scratchFolder, error);
}

GlDevice* OpenGameSession(std::string* error) {
  if (!gl && !StartGame(error)) return nullptr;
  return gl.get();
}

void CloseGameSession() {
  // Nothing to do when no session was opened or it is already closed, so a second call is
  // harmless.
  if (window == nullptr) return;
  // The game is released while device and window still exist; the device goes before the window it
  // draws into.
  ReleaseGame();
  device = nullptr;
  gl.reset();
  window->Close();
  window = nullptr;
}

Window& SessionWindow() { return *window; }

void PumpSessionEvents() { window->PumpEvents(); }

bool RunGameFrame() {
  const bool wasOver = gameWorld.gameState == GameOver;
  RunFrame();
  // False only when this frame took the game out of GameOver, the restart pass.
  return !(wasOver && gameWorld.gameState != GameOver);
}

void RunEmptyFrame() {
  device->BeginScene();
  device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kOpaqueBlack, 1.0f);
  device->EndScene();
  device->Present();
}
