#include "app/game_session.h"

#include "app/device_setup.h"
#include "app/frame_driver.h"
#include "app/startup_messages.h"
#include "app/window_icon.h"
#include "assets/asset_catalogue.h"
#include "assets/data_folder.h"
#include "game/game_keys.h"
#include "game/hi_score.h"
#include "game/scene_hook.h"
#include "render/camera.h"
#include "render/scene_placement.h"
#include "sound/sound_buffers.h"

namespace {

constexpr const char* kWindowTitle = "Quillane Ver.1.0.1";
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 480;
// Half size: the lettering is still readable.
constexpr int kMinClientWidth = 320;
constexpr int kMinClientHeight = 240;

// The window whose keys the game reads; one game a process.
const Window* keyWindow = nullptr;

// A controller's south button is a second Space, its Start a second Enter.
bool WindowKeyDown(GameKey key) {
  if (keyWindow == nullptr) return false;
  const Window& w = *keyWindow;
  if (key == GameKey::Space) return w.IsKeyDown(Key::Space) || w.IsKeyDown(Key::PadSouth);
  return w.IsKeyDown(Key::Enter) || w.IsKeyDown(Key::KeypadEnter) || w.IsKeyDown(Key::PadStart);
}

}  // namespace

bool GameSession::OpenWindow(const SessionSettings& settings, std::string* error) {
  static const IconPixels icon = DrawWindowIcon();
  WindowSettings window;
  window.title = kWindowTitle;
  window.width = kClientWidth;
  window.height = kClientHeight;
  window.minWidth = kMinClientWidth;
  window.minHeight = kMinClientHeight;
  window.icon = icon.data();
  window.iconSize = kIconSize;
  window.hidden = settings.hidden;
  window.fullscreen = settings.fullscreen;
  const StartupError failure = window_.Open(window);
  if (failure != StartupError::None) {
    if (error != nullptr) *error = std::string("no OpenGL 3.3 window: ") + PlatformError();
    if (!settings.hidden) ReportStartupError(failure);
    return false;
  }
  std::string reason;
  gl_ = GlDevice::Create(window_, &reason);
  if (gl_ == nullptr) {
    if (error != nullptr) *error = "no OpenGL device: " + reason;
    if (!settings.hidden) ReportStartupError(StartupError::Context, reason.c_str());
    return false;
  }
  return true;
}

bool GameSession::Open(const SessionSettings& settings, std::string* error) {
  Close();
  SetDataFolder(settings.dataFolder);
  SetSaveFolder(settings.saveFolder);
  // The files are read while the window and the device come up.
  if (settings.useThreads) StartAssetPreload();
  if (!OpenWindow(settings, error)) {
    Close();
    return false;
  }
  device = gl_.get();
  open_ = true;
  SetFixedStates(*device);
  InitSound();
  SetSceneLight(*device);
  LoadHiScore();
  if (settings.useThreads) StartHiScoreWriter();
  keyWindow = &window_;
  isKeyDown = WindowKeyDown;
  placeScene = PlaceScene;
  groundFloor = GroundFloorInView();
  InstallFirstFrame();
  return true;
}

void GameSession::Close() {
  if (open_) {
    // Quitting in the middle of a run must not lose a best the screen has
    // already shown; it goes the way a game over's does.
    SaveHiScoreIfRaised();
    StopHiScoreWriter();
    ReleaseSound();
    ReleaseAssets();
  }
  open_ = false;
  if (keyWindow == &window_) keyWindow = nullptr;
  if (device == gl_.get()) device = nullptr;
  gl_.reset();
  window_.Close();
}
