// The game's start-up failures: which message belongs to which failure, and
// that the player learns of it even where no message box can appear.
#include "app/startup_messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/game_session.h"

namespace {

TEST(StartupMessagesTest, EachFailureHasItsMessage) {
  EXPECT_STREQ(StartupMessage(StartupError::Video), "Direct3D の作成に失敗しました。");
  EXPECT_STREQ(StartupMessage(StartupError::Context),
               "DirectX9が初期化できません。\n未対応のパソコンと思われます。");
  EXPECT_EQ(StartupMessage(StartupError::None), nullptr);
}

TEST(StartupMessagesTest, WithoutDisplayTheGameFailsWithOneStderrLine) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  GameSession session;
  testing::internal::CaptureStderr();
  std::string error;
  EXPECT_FALSE(session.Open(SessionSettings{}, &error));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(session.window().IsOpen());
  EXPECT_NE(err.find("quillane: video or OpenGL is not available"), std::string::npos) << err;
  // Other libraries may complain too (Wayland does); ours is one line.
  EXPECT_EQ(err.find("quillane:"), err.rfind("quillane:")) << err;
  EXPECT_EQ(err.back(), '\n');
}

}  // namespace
