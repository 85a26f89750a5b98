// Windows that cannot be made: each test sets up the environment that makes
// the window fail before SDL looks at it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/window.h"

namespace {

void ForgetDisplay() {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
}

WindowSettings Settings(bool hidden) {
  WindowSettings settings;
  settings.hidden = hidden;
  return settings;
}

// A visible window where nobody would see it is a failure, not a success.
TEST(StartupErrorTest, WithoutDisplayAVisibleWindowFailsAsNoVideo) {
  ForgetDisplay();
  Window window;
  EXPECT_EQ(window.Open(Settings(false)), StartupError::Video);
  EXPECT_FALSE(window.IsOpen());
  EXPECT_NE(std::string(PlatformError()), "");
}

// The capture tool and benchmarks draw hidden; they need no display.
TEST(StartupErrorTest, HiddenWindowOpensWithoutDisplay) {
  ForgetDisplay();
  Window window;
  ASSERT_EQ(window.Open(Settings(true)), StartupError::None) << PlatformError();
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
  EXPECT_EQ(window.Open(Settings(true)), StartupError::Context);
  EXPECT_FALSE(window.IsOpen());
}

}  // namespace
