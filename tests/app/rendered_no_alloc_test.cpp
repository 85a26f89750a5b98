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
#include <set>
#include <string>

#include "app/frame_driver.h"
#include "app/program.h"
#include "assets/asset_catalogue.h"
#include "game/game_keys.h"
#include "game/game_world.h"
#include "game/scene_hook.h"
#include "platform/gl_device.h"
#include "platform/window.h"

namespace {

std::atomic<long> allocations{0};
std::atomic<long> driverAllocations{0};
thread_local bool counting = false;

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

void CountAllocation() {
  if (!counting) return;
  counting = false;  // the stack walk must not count itself
  ++(DriverOnStack() ? driverAllocations : allocations);
  counting = true;
}

}  // namespace

// Every form of new and delete is replaced, all on malloc and free, so that
// no pair mixes our allocator with the library's (the driver uses the
// nothrow and array forms too).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

void* Allocate(std::size_t size, std::size_t align = 0) {
  CountAllocation();
  if (size == 0) size = 1;
  if (align <= alignof(std::max_align_t)) return std::malloc(size);
  return std::aligned_alloc(align, (size + align - 1) / align * align);
}

void* AllocateOrThrow(std::size_t size, std::size_t align = 0) {
  if (void* p = Allocate(size, align)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return AllocateOrThrow(n); }
void* operator new[](std::size_t n) { return AllocateOrThrow(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  return AllocateOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return AllocateOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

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
    scratch_ = std::filesystem::temp_directory_path() /
               ("quillane-render-alloc-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch_);
    std::filesystem::create_directory_symlink(QUILLANE_MATERIAL_DIR, scratch_ / "Material");
    previousDir_ = std::filesystem::current_path();
    std::filesystem::current_path(scratch_);
  }

  void TearDown() override {
    if (scratch_.empty()) return;
    ReleaseGame();
    device = nullptr;
    gl_.reset();
    window_.Close();
    frameFunction = nullptr;
    afterInitGame = nullptr;
    placeScene = nullptr;
    isKeyDown = previousKeys_;
    randomSeedOverride.reset();
    std::filesystem::current_path(previousDir_);
    std::filesystem::remove_all(scratch_);
  }

  // The program's own start-up, with a hidden window, no pacing and no wait
  // for the display, and scripted keys in place of the keyboard.
  void StartGame() {
    ASSERT_EQ(window_.Open(true), StartupError::None) << SDL_GetError();
    std::string error;
    gl_ = GlDevice::Create(window_, &error);
    ASSERT_TRUE(gl_) << error;
    gl_->pacer().SetEnabled(false);
    window_.SetSwapInterval(0);
    device = gl_.get();
    PrepareGame(*device);
    isKeyDown = Keys::IsDown;
    randomSeedOverride = 2024;
    frameFunction();  // loads everything
    ASSERT_NE(bodyModel.mesh, 0u) << "the Material folder was not loaded";
    ASSERT_NE(groundModels[1].mesh, 0u);
  }

  Window window_;
  std::unique_ptr<GlDevice> gl_;
  KeyDownFunction previousKeys_ = isKeyDown;
  std::filesystem::path scratch_, previousDir_;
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
  void* warm[1];
  backtrace(warm, 1);  // loads the unwinder now rather than inside a frame
  for (int frame = 0; frame < 1000; ++frame) {
    player.BeforeFrame();
    window_.PumpEvents();
    counting = true;
    frameFunction();
    counting = false;
  }
  EXPECT_EQ(allocations.load(), 0)
      << "over " << player.runningFrames << " running frames, " << player.gameOvers
      << " game overs, " << player.restarts << " restarts";
  std::printf("driver allocations during the frames: %ld\n", driverAllocations.load());
  // The stretch really played and really drew.
  EXPECT_GE(player.runningFrames, 600);
  EXPECT_GE(player.restarts, 2);
  EXPECT_GT(DistinctColours(gl_->ReadTarget()), 100u);
}

}  // namespace
