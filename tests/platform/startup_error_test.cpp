// Start-up failures: which message belongs to which failure, and that the
// program learns of it even where no message box can appear. Each test sets
// up the environment that makes the window fail before SDL looks at it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/message_box.h"
#include "platform/window.h"

namespace {

TEST(StartupErrorTest, EachFailureHasItsMessage) {
  EXPECT_STREQ(StartupMessage(StartupError::Video), "Direct3D の作成に失敗しました。");
  EXPECT_STREQ(StartupMessage(StartupError::Context),
               "DirectX9が初期化できません。\n未対応のパソコンと思われます。");
  EXPECT_EQ(StartupMessage(StartupError::None), nullptr);
}

void ForgetDisplay() {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
}

TEST(StartupErrorTest, WithoutDisplayOpeningFailsWithOneStderrLine) {
  ForgetDisplay();
  Window window;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(OpenGameWindow(window, false));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(window.handle(), nullptr);
  EXPECT_NE(err.find("quillane: video or OpenGL is not available"), std::string::npos) << err;
  // Other libraries may complain too (Wayland does); ours is one line.
  EXPECT_EQ(err.find("quillane:"), err.rfind("quillane:")) << err;
  EXPECT_EQ(err.back(), '\n');
}

// The capture tool and benchmarks draw hidden; they need no display.
TEST(StartupErrorTest, HiddenWindowOpensWithoutDisplay) {
  ForgetDisplay();
  Window window;
  ASSERT_EQ(window.Open(true), StartupError::None) << SDL_GetError();
  int width = 0, height = 0;
  window.DrawableSize(&width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
}

TEST(StartupErrorTest, TooOldOpenGlIsAContextFailure) {
  if (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0') {
    GTEST_SKIP() << "needs a display";
  }
  // Mesa then offers no 3.3 core context, accelerated or not.
  setenv("MESA_GL_VERSION_OVERRIDE", "3.0", 1);
  Window window;
  EXPECT_EQ(window.Open(true), StartupError::Context);
  EXPECT_EQ(window.handle(), nullptr);
}

}  // namespace
