#include "app/program.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/device_setup.h"
#include "app/frame_driver.h"
#include "assets/asset_catalogue.h"
#include "game/game_keys.h"
#include "game/hi_score.h"
#include "game/scene_hook.h"
#include "platform/gl_device.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "render/scene_placement.h"
#include "sound/sound_buffers.h"

namespace {

bool WindowKeyDown(GameKey key) {
  return IsGameKeyDown(key == GameKey::Enter ? InputKey::Enter : InputKey::Space);
}

// The game reads everything relative to the folder it is started in; say
// where we looked and how to start it properly.
bool CheckMaterialFolder() {
  if (MaterialFolderExists()) return true;
  std::error_code error;
  std::string here = std::filesystem::current_path(error).string();
  std::string text = "The game's Material folder was not found in " + here +
                     ".\n\nStart the game from the folder that holds Material, for example "
                     "with `make run` in the source folder.";
  std::fprintf(stderr, "quillane: no Material folder in %s; start the game with `make run`\n",
               here.c_str());
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kMessageCaption, text.c_str(), nullptr);
  return false;
}

// Sound, then models and textures, then the device, then the window.
void Shutdown(std::unique_ptr<GlDevice>& gl, Window& window) {
  ReleaseGame();
  device = nullptr;
  gl.reset();
  window.Close();
}

}  // namespace

bool (*afterFrame)() = nullptr;

void ConnectGameSeams() {
  isKeyDown = WindowKeyDown;
  placeScene = PlaceScene;
}

void PrepareGame(Device& d) {
  SetFixedStates(d);
  InitSound();
  SetSceneLight(d);
  LoadHiScore();
  StartHiScoreWriter();
  ConnectGameSeams();
  InstallFirstFrame();
}

void ReleaseGame() {
  StopHiScoreWriter();
  ReleaseSound();
  ReleaseAssets();
}

int RunProgram() {
  if (!CheckMaterialFolder()) return 1;
  // The files are read while the window and the device come up.
  StartAssetPreload();
  Window window;
  if (!OpenGameWindow(window, false)) return 1;
  std::unique_ptr<GlDevice> gl = CreateGameDevice(window);
  if (!gl) return 1;
  device = gl.get();
  PrepareGame(*device);
  // Every waiting event first, then exactly one frame.
  while (window.PumpEvents()) {
    const bool loading = frameFunction == InitGame;
    frameFunction();
    if (!loading && afterFrame != nullptr && !afterFrame()) break;
  }
  Shutdown(gl, window);
  return 0;
}
