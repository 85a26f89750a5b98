// The program's main loop on a shown window (Xvfb in CI) with the generated
// Material and the sound running: a controller plugged in after start plays
// the game, and a window taken away in the middle of a run holds the game
// and its music until it is back.
#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/frame_driver.h"
#include "app/game_session.h"
#include "assets/asset_catalogue.h"
#include "core/temp_folder.h"
#include "game/game_keys.h"
#include "game/game_sounds.h"
#include "game/game_world.h"
#include "game/scene_hook.h"
#include "platform/audio_sound_buffer.h"
#include "platform/sdl_window.h"

namespace {

class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    ASSERT_FALSE(saves_.path().empty()) << saves_.error();
    SessionSettings settings;
    settings.dataFolder = std::filesystem::path(QUILLANE_MATERIAL_DIR).parent_path();
    settings.saveFolder = saves_.path();
    std::string error;
    ASSERT_TRUE(session_.Open(settings, &error)) << error;
    // As fast as the machine goes: these tests count frames, not time.
    session_.gl().pacer().SetEnabled(false);
    session_.window().SetSwapInterval(0);
    randomSeedOverride = 2024;
    loop_.emplace(session_);
    ASSERT_TRUE(TakeFocus());
    ASSERT_EQ(loop_->RunPass(), LoopPass::Frame);  // the loading frame
    ASSERT_NE(bodyModel.mesh, 0u) << "the Material folder was not loaded";
  }

  void TearDown() override {
    if (pad_ != nullptr) SDL_JoystickClose(pad_);
    if (padIndex_ >= 0) SDL_JoystickDetachVirtual(padIndex_);
    loop_.reset();
    session_.Close();
    frameFunction = nullptr;
    afterInitGame = nullptr;
    placeScene = nullptr;
    isKeyDown = previousKeys_;
    randomSeedOverride.reset();
  }

  SDL_Window* Sdl() { return session_.window().native()->window; }

  // Runs passes of the loop until `done` holds; false after five seconds.
  bool RunUntil(const std::function<bool()>& done) {
    const Uint32 start = SDL_GetTicks();
    while (SDL_GetTicks() - start < 5000) {
      if (loop_->RunPass() == LoopPass::Quit) return false;
      if (done()) return true;
    }
    return false;
  }

  bool TakeFocus() {
    SDL_SetWindowInputFocus(Sdl());
    return RunUntil([&] { return SDL_GetKeyboardFocus() == Sdl() && session_.window().IsActive(); });
  }

  // A controller plugged in now, once the window has taken it up.
  void PlugInController() {
    padIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(padIndex_, 0) << SDL_GetError();
    pad_ = SDL_JoystickOpen(padIndex_);
    ASSERT_NE(pad_, nullptr) << SDL_GetError();
    ASSERT_TRUE(RunUntil([&] { return session_.window().native()->pads[0] != nullptr; }));
  }

  // The button held through two frames (the game samples it once a frame),
  // then let go for one.
  void PushButton(SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(pad_, button, SDL_PRESSED);
    for (int i = 0; i < 2; ++i) ASSERT_EQ(loop_->RunPass(), LoopPass::Frame);
    SDL_JoystickSetVirtualButton(pad_, button, SDL_RELEASED);
    ASSERT_EQ(loop_->RunPass(), LoopPass::Frame);
  }

  // Level ground ahead, so a run lasts as long as a test needs it.
  static void FlattenCourse() {
    for (GroundSegment& s : gameWorld.segments) {
      s.y = 0;
      s.kind = 1;
    }
  }

  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) ASSERT_EQ(loop_->RunPass(), LoopPass::Frame);
  }

  TempFolder saves_{"quillane-main-loop-test"};
  GameSession session_;
  std::optional<MainLoop> loop_;
  KeyDownFunction previousKeys_ = isKeyDown;
  int padIndex_ = -1;
  SDL_Joystick* pad_ = nullptr;
};

TEST_F(MainLoopTest, ControllerPluggedInAfterStartStartsJumpsAndRestarts) {
  ASSERT_NO_FATAL_FAILURE(PlugInController());
  RunFrames(10);
  ASSERT_EQ(gameWorld.gameState, Title) << "nothing starts by itself";

  ASSERT_NO_FATAL_FAILURE(PushButton(SDL_CONTROLLER_BUTTON_START));
  ASSERT_EQ(gameWorld.gameState, Running) << "Start starts a run";
  FlattenCourse();
  ASSERT_TRUE(RunUntil([] { return gameWorld.airborne == 0; })) << "never landed";

  SDL_JoystickSetVirtualButton(pad_, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  ASSERT_EQ(loop_->RunPass(), LoopPass::Frame);
  EXPECT_EQ(gameWorld.airborne, 1) << "A jumps";
  EXPECT_GT(gameWorld.verticalSpeed, 0.0f);
  // Held through the landing, it does not jump again: the game's own rule.
  ASSERT_TRUE(RunUntil([] { return gameWorld.airborne == 0; }));
  RunFrames(3);
  EXPECT_EQ(gameWorld.airborne, 0) << "held is one jump";
  SDL_JoystickSetVirtualButton(pad_, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);

  gameWorld.playerPos.y = -31;  // over the edge
  RunFrames(1);
  ASSERT_EQ(gameWorld.gameState, GameOver);
  RunFrames(10);
  ASSERT_NO_FATAL_FAILURE(PushButton(SDL_CONTROLLER_BUTTON_START));
  EXPECT_EQ(gameWorld.gameState, Title) << "Start after a game over starts a new game";
  ASSERT_NO_FATAL_FAILURE(PushButton(SDL_CONTROLLER_BUTTON_START));
  EXPECT_EQ(gameWorld.gameState, Running);
}

struct ScriptedEnter {
  static inline bool down = false;
  static bool IsDown(GameKey key) { return key == GameKey::Enter && down; }
};

// Where the music is. Read only while the sound is held: the mixing thread
// owns it otherwise.
uint64_t MusicPosition() {
  return dynamic_cast<MixedSoundBuffer&>(*bgmSound).MixerVoice().state.position;
}

TEST_F(MainLoopTest, WindowUnmappedMidRunHoldsTheGameAndTheMusicUntilItIsBack) {
  ASSERT_NE(dynamic_cast<MixedSoundBuffer*>(bgmSound), nullptr) << "no sound device";
  isKeyDown = ScriptedEnter::IsDown;
  ScriptedEnter::down = true;
  RunFrames(1);
  ScriptedEnter::down = false;
  ASSERT_EQ(gameWorld.gameState, Running);
  FlattenCourse();
  RunFrames(30);
  SDL_Delay(200);  // some music to hear

  SDL_HideWindow(Sdl());
  ASSERT_EQ(loop_->RunPass(), LoopPass::Rest);
  EXPECT_TRUE(loop_->resting());
  const GameWorld before = gameWorld;
  const uint64_t musicBefore = MusicPosition();
  EXPECT_GT(musicBefore, 0u) << "the music never played";

  // Five seconds away: a run left going would have ended long before.
  const Uint32 start = SDL_GetTicks();
  int passes = 0;
  while (SDL_GetTicks() - start < 5000) {
    ASSERT_EQ(loop_->RunPass(), LoopPass::Rest);
    ++passes;
  }
  RecordProperty("restingPasses", passes);
  EXPECT_EQ(std::memcmp(&before, &gameWorld, sizeof before), 0) << "the game moved while away";
  EXPECT_EQ(MusicPosition(), musicBefore) << "the music moved while away";

  SDL_ShowWindow(Sdl());
  ASSERT_TRUE(TakeFocus());
  EXPECT_FALSE(loop_->resting());
  EXPECT_EQ(gameWorld.gameState, Running) << "still running";
  EXPECT_GT(gameWorld.playerPos.x, before.playerPos.x) << "and going on";
  EXPECT_LT(gameWorld.playerPos.x, before.playerPos.x + 0.2f) << "from where it was";

  // And the music goes on from where it was.
  SDL_Delay(200);
  SDL_HideWindow(Sdl());
  ASSERT_TRUE(RunUntil([&] { return loop_->resting(); }));
  EXPECT_GT(MusicPosition(), musicBefore);
}

}  // namespace
