// A long stretch of real frames, drawn with OpenGL from the generated
// Material with the sound running: the frames themselves must not touch the
// heap. Only operator new on this thread is counted; the OpenGL driver and
// the audio thread may use malloc as they please.
#include <dlfcn.h>
#include <execinfo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "app/frame_driver.h"
#include "app/game_session.h"
#include "assets/asset_catalogue.h"
#include "game/game_keys.h"
#include "game/game_world.h"
#include "game/scene_hook.h"
#include "platform/gl_device.h"
#include "platform/window.h"
#include "support/allocation_counter.h"
#include "core/temp_folder.h"

namespace {

std::atomic<long> driverAllocations{0};
std::thread::id drawingThread;

// llvmpipe compiles shaders with LLVM, in C++, on the drawing thread, the
// first time it meets each state combination. That is the driver's business,
// as its mallocs are: an allocation is the driver's when the driver is on
// the stack, and ours otherwise.
bool DriverOnStack() {
  void* frames[64];
  const int depth = backtrace(frames, 64);
  for (int i = 0; i < depth; ++i) {
    Dl_info info;
    if (dladdr(frames[i], &info) == 0 || info.dli_fname == nullptr) continue;
    const char* name = info.dli_fname;
    if (std::strstr(name, "/dri/") || std::strstr(name, "libLLVM") ||
        std::strstr(name, "libgallium"))
      return true;
  }
  return false;
}

// Only the frame's own thread counts: the audio thread mixes on its own.
bool OursOnTheDrawingThread() {
  if (std::this_thread::get_id() != drawingThread) return false;
  if (!DriverOnStack()) return true;
  ++driverAllocations;
  return false;
}

}  // namespace

namespace {

struct Keys {
  static inline bool enter = false;
  static inline bool space = false;
  static bool IsDown(GameKey key) { return key == GameKey::Enter ? enter : space; }
};

// Start from the title, jump now and then, wait a little on the game-over
// screen and start again. A run that lasts too long is ended by dropping the
// snowman below the fall limit, so every stretch of frames also goes through
// the game over and the restart.
class Player {
 public:
  void BeforeFrame() {
    const int state = gameWorld.gameState;
    if (state != lastState_) {
      if (lastState_ == Running && state == GameOver) ++gameOvers;
      if (lastState_ == GameOver && state == Title) ++restarts;
      lastState_ = state;
      stateFrames_ = 0;
    }
    ++stateFrames_;
    Keys::enter =
        (state == Title && stateFrames_ == 5) || (state == GameOver && stateFrames_ == 20);
    Keys::space = state == Running && stateFrames_ % 40 < 3;
    if (state == Running) ++runningFrames;
    if (state == Running && stateFrames_ == 300) gameWorld.playerPos.y = -31;
  }

  int runningFrames = 0, gameOvers = 0, restarts = 0;

 private:
  int lastState_ = Title;
  int stateFrames_ = 0;
};

class RenderedNoAllocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  }

  void TearDown() override {
    session_.Close();
    frameFunction = nullptr;
    afterInitGame = nullptr;
    placeScene = nullptr;
    isKeyDown = previousKeys_;
    randomSeedOverride.reset();
  }

  // The program's own start-up, with a hidden window, no pacing and no wait
  // for the display, and scripted keys in place of the keyboard.
  void StartGame() {
    ASSERT_FALSE(saves_.path().empty()) << saves_.error();
    SessionSettings settings;
    settings.dataFolder = std::filesystem::path(QUILLANE_MATERIAL_DIR).parent_path();
    settings.saveFolder = saves_.path();
    settings.hidden = true;
    std::string error;
    ASSERT_TRUE(session_.Open(settings, &error)) << error;
    session_.gl().pacer().SetEnabled(false);
    session_.window().SetSwapInterval(0);
    isKeyDown = Keys::IsDown;
    randomSeedOverride = 2024;
    frameFunction();  // loads everything
    ASSERT_NE(bodyModel.mesh, 0u) << "the Material folder was not loaded";
    ASSERT_NE(groundModels[1].mesh, 0u);
  }

  TempFolder saves_{"quillane-rendered-test"};
  GameSession session_;
  KeyDownFunction previousKeys_ = isKeyDown;
};

size_t DistinctColours(const ImageData& image) {
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
    colours.insert(image.rgba[i] | image.rgba[i + 1] << 8 | image.rgba[i + 2] << 16);
  return colours.size();
}

TEST_F(RenderedNoAllocTest, ThousandDrawnFramesThroughRunsGameOversAndRestartsAllocateNothing) {
  StartGame();
  if (HasFatalFailure()) return;
  Player player;
  drawingThread = std::this_thread::get_id();
  allocation_counter::isOurs = OursOnTheDrawingThread;
  void* warm[1];
  backtrace(warm, 1);  // loads the unwinder now rather than inside a frame
  for (int frame = 0; frame < 1000; ++frame) {
    player.BeforeFrame();
    session_.window().PumpEvents();
    allocation_counter::counting = true;
    frameFunction();
    allocation_counter::counting = false;
  }
  EXPECT_EQ(allocation_counter::allocations.load(), 0)
      << "over " << player.runningFrames << " running frames, " << player.gameOvers
      << " game overs, " << player.restarts << " restarts";
  std::printf("driver allocations during the frames: %ld\n", driverAllocations.load());
  // The stretch really played and really drew.
  EXPECT_GE(player.runningFrames, 600);
  EXPECT_GE(player.restarts, 2);
  EXPECT_GT(DistinctColours(session_.gl().ReadTarget()), 100u);
}

}  // namespace
