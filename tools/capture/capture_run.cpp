/*
 * Runs the game hidden and unpaced and saves chosen frames as PNG files. RunCapture makes the
 * output folder and a temporary save folder; StartGame opens the session and points the game's key
 * hook and random seed at the options; RunFrames steps the game while ShotTaker saves each shot as
 * it falls due; missing shots are reported last. Keys reach the game through the scriptedKeys
 * global, which RunFrames advances each frame, so StartGame must run before any frame.
 */
#include "capture_run.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/frame_driver.h"
#include "app/game_session.h"
#include "assets/asset_catalogue.h"
#include "auto_jump.h"
#include "game/game_keys.h"
#include "game/game_world.h"
#include "game/hi_score.h"
#include "core/temp_folder.h"
#include "png_file.h"

namespace fs = std::filesystem;

namespace {

// What the game's key seam answers from: the script and the frame under way.
struct ScriptedKeys {
  // Points into the options, which must outlive the run.
  const KeyScript* script = nullptr;
  bool autoJump = false;
  int frame = 0;
} scriptedKeys;

// A scripted press answers first; otherwise Space may still come from the auto-jump player, which
// reads the current gameWorld.
bool ScriptedKeyDown(GameKey key) {
  if (scriptedKeys.script->IsDown(key, scriptedKeys.frame)) return true;
  return key == GameKey::Space && scriptedKeys.autoJump && WantsAutoJump(gameWorld);
}

const char* StateName(int32_t state) {
  switch (state) {
    case Title:
      return "title";
    case Running:
      return "running";
    case GameOver:
      return "game over";
    default:
      return "?";
  }
}

void PrintStatus(int frame) {
  const GameWorld& w = gameWorld;
  std::printf(
      "frame %d: %s, snowman (%.2f, %.2f), theme %d, weights %.3f %.3f %.3f %.3f, best %d\n", frame,
      StateName(w.gameState), w.playerPos.x, w.playerPos.y, w.currentTheme, w.themeWeights[0],
      w.themeWeights[1], w.themeWeights[2], w.themeWeights[3], w.hiScore);
}

// The game as the program runs it, hidden, with the script's keys and seed.
// It keeps its best score in a folder of its own, so a game over in a
// capture never changes the player's; a given best is written there first.
bool StartGame(const CaptureOptions& options, const TempFolder& saves, GameSession& session,
               std::string* error) {
  // An empty path means the temporary folder could not be made; its own error text is passed on.
  if (saves.path().empty()) {
    *error = saves.error();
    return false;
  }
  std::error_code code;
  if (!std::filesystem::is_directory(std::filesystem::path(options.gameDir) / "Material", code)) {
    *error = "no Material folder in '" + options.gameDir + "' (see --game-dir)";
    return false;
  }
  // The given best is saved into the private folder before the session opens, so the game finds it
  // there.
  if (options.hiScore) {
    SetSaveFolder(saves.path());
    gameWorld.hiScore = *options.hiScore;
    SaveHiScore();
  }
  SessionSettings settings;
  settings.dataFolder = options.gameDir;
  settings.saveFolder = saves.path();
  settings.hidden = true;
  if (!session.Open(settings, error)) return false;
  // No vsync and no pacer, so frames run as fast as they can be drawn rather than at display rate.
  session.window().SetSwapInterval(0);
  session.gl().pacer().SetEnabled(false);
  // Frame 0 is the loading frame, where no press can fall because scripted frames start at 1.
  scriptedKeys = {&options.keys, options.autoJump, 0};
  isKeyDown = ScriptedKeyDown;
  randomSeedOverride = options.seed;
  return true;
}

class ShotTaker {
 public:
  ShotTaker(const CaptureOptions& options, fs::path outDir)
      : options_(options), outDir_(std::move(outDir)), taken_(options.shots.size(), false) {}

  // Saves every shot due after `frame`; overFrame is the first game-over
  // frame, or -1. True when any was due.
  bool TakeDue(GlDevice& gl, int frame, int overFrame) {
    // Read lazily: the target is read at most once per frame, only when a shot is due, and several
    // shots on one frame share it.
    ImageData picture;
    for (size_t i = 0; i < options_.shots.size(); ++i) {
      if (taken_[i] || !IsDue(options_.shots[i], frame, overFrame)) continue;
      if (picture.rgba.empty()) picture = gl.ReadTarget();
      Save(options_.shots[i], picture, frame);
      taken_[i] = true;
    }
    return !picture.rgba.empty();
  }

  bool AllTaken() const {
    return std::all_of(taken_.begin(), taken_.end(), [](bool t) { return t; });
  }

  // Names every shot the run never reached.
  void ReportMissing(int lastFrame) {
    for (size_t i = 0; i < options_.shots.size(); ++i) {
      if (taken_[i]) continue;
      std::fprintf(stderr, "quillane-capture: %s was not taken: the run ended at frame %d%s\n",
                   options_.shots[i].file.c_str(), lastFrame,
                   options_.shots[i].afterGameOver ? " without reaching it after a game over" : "");
      failed_ = true;
    }
  }

  bool failed() const { return failed_; }

 private:
  // A numbered shot is due only on its own frame; over+60 with the game over at frame 900 is due
  // at 960.
  static bool IsDue(const Shot& shot, int frame, int overFrame) {
    if (!shot.afterGameOver) return shot.frame == frame;
    return overFrame >= 0 && frame == overFrame + shot.frame;
  }

  void Save(const Shot& shot, const ImageData& picture, int frame) {
    std::string error;
    const fs::path file = outDir_ / shot.file;
    std::error_code code;
    // Lets a shot file name include subfolders; a failure here is left for WritePng to report.
    fs::create_directories(file.parent_path(), code);
    if (!WritePng(file, picture, &error)) {
      std::fprintf(stderr, "quillane-capture: %s\n", error.c_str());
      failed_ = true;
      return;
    }
    std::printf("wrote %s (frame %d)\n", file.c_str(), frame);
    PrintStatus(frame);
  }

  const CaptureOptions& options_;
  fs::path outDir_;
  std::vector<bool> taken_;
  bool failed_ = false;
};

// Whether the run has given all it was asked for.
bool RunIsOver(const CaptureOptions& options, const ShotTaker& shots, int frame, int overFrame) {
  // With --until-game-over and a game over at 900, the largest offset 60 stops the run at 960;
  // with no over shots the offset is negative, clamped to 0, and the run stops on the game-over
  // frame itself.
  if (shots.AllTaken()) return true;
  if (!options.untilGameOver || overFrame < 0) return false;
  return frame >= overFrame + std::max(0, LastGameOverOffset(options.shots));
}

// Frame 0 loads the game; frames 1.. are drawn. Returns the last frame run.
int RunFrames(const CaptureOptions& options, GameSession& session, ShotTaker& shots,
              int* overFrame) {
  // The loading frame: no events are pumped and no shot is checked.
  frameFunction();
  int frame = 1;
  for (; frame <= options.frameLimit; ++frame) {
    // A closed event stream ends the run early; the frame that broke off was not run, hence frame
    // - 1 below.
    if (!session.window().PumpEvents()) break;
    scriptedKeys.frame = frame;
    frameFunction();
    // Only the first game-over frame is kept; later frames in the same state leave it as it is.
    if (*overFrame < 0 && gameWorld.gameState == GameOver) *overFrame = frame;
    const bool shot = shots.TakeDue(session.gl(), frame, *overFrame);
    // Skipped on frames with a shot, since Save has already printed the status.
    if (!shot && options.statusEvery > 0 && frame % options.statusEvery == 0) PrintStatus(frame);
    if (RunIsOver(options, shots, frame, *overFrame)) return frame;
  }
  // After the loop frame is frameLimit + 1, so this returns the limit.
  return frame - 1;
}

void PrintSummary(int lastFrame, int overFrame) {
  const GameWorld& w = gameWorld;
  // The distance is the snowman's x, cut to a whole number.
  std::printf("ran %d frames: distance %d, best %d, ", lastFrame, static_cast<int>(w.playerPos.x),
              w.hiScore);
  if (overFrame >= 0) {
    std::printf("game over at frame %d\n", overFrame);
  } else {
    std::printf("no game over\n");
  }
}

}  // namespace

int RunCapture(const CaptureOptions& options) {
  std::error_code code;
  const fs::path outDir = fs::absolute(options.outDir, code);
  if (!code) fs::create_directories(outDir, code);
  if (code) {
    std::fprintf(stderr, "quillane-capture: cannot make the folder %s: %s\n",
                 options.outDir.c_str(), code.message().c_str());
    return 1;
  }
  // A capture is silent unless asked otherwise; the game runs without sound.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  TempFolder saves("quillane-capture");
  GameSession session;
  std::string error;
  if (!StartGame(options, saves, session, &error)) {
    std::fprintf(stderr, "quillane-capture: %s\n", error.c_str());
    return 1;
  }
  ShotTaker shots(options, outDir);
  int overFrame = -1;
  const int lastFrame = RunFrames(options, session, shots, &overFrame);
  shots.ReportMissing(lastFrame);
  PrintSummary(lastFrame, overFrame);
  // Missing shots and failed writes both set failed_, so either makes the exit status 1.
  return shots.failed() ? 1 : 0;
}
