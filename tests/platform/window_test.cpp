// The game window under a display (Xvfb in CI): title, drawable size,
// context, and the event pump's quit rules.
#include "platform/window.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class WindowTest : public ::testing::Test {
 public:
  void SetUp() override { ASSERT_EQ(window.Open(true), StartupError::None) << SDL_GetError(); }

  void PushKey(SDL_Keycode key, Uint32 type = SDL_KEYDOWN) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = SDL_GetWindowID(window.handle());
    event.key.keysym.sym = key;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
  }
  void PushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window.handle());
    event.window.event = what;
    SDL_PushEvent(&event);
  }
  void PushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
  }
  static int WaitingEvents() {
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  Window window;
};

TEST_F(WindowTest, HasTitleResizableFrameAnd640x480Drawable) {
  EXPECT_STREQ(SDL_GetWindowTitle(window.handle()), "Quillane Ver.1.0.1");
  EXPECT_NE(SDL_GetWindowFlags(window.handle()) & SDL_WINDOW_RESIZABLE, 0u);
  int width = 0, height = 0;
  window.DrawableSize(&width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_GE(epoxy_gl_version(), 33);
  GLint profile = 0;
  glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
  EXPECT_NE(profile & GL_CONTEXT_CORE_PROFILE_BIT, 0);
}

TEST_F(WindowTest, OtherKeysAndKeyReleasesDoNotQuit) {
  PushKey(SDLK_a);
  PushKey(SDLK_RETURN);
  PushKey(SDLK_SPACE);
  PushKey(SDLK_ESCAPE, SDL_KEYUP);
  EXPECT_TRUE(window.PumpEvents());
  EXPECT_EQ(WaitingEvents(), 0);
}

TEST_F(WindowTest, EveryQuitTriggerEndsThePumpAfterDrainingTheQueue) {
  const struct {
    const char* name;
    void (*push)(WindowTest&);
  } triggers[] = {
      {"Escape", [](WindowTest& t) { t.PushKey(SDLK_ESCAPE); }},
      {"window closed", [](WindowTest& t) { t.PushWindowEvent(SDL_WINDOWEVENT_CLOSE); }},
      {"quit", [](WindowTest& t) { t.PushQuit(); }},
  };
  for (const auto& trigger : triggers) {
    window.Close();
    ASSERT_EQ(window.Open(true), StartupError::None);
    PushKey(SDLK_a);
    trigger.push(*this);
    PushKey(SDLK_b);
    EXPECT_FALSE(window.PumpEvents()) << trigger.name;
    EXPECT_EQ(WaitingEvents(), 0) << trigger.name << ": events behind the quit are taken too";
    EXPECT_FALSE(window.PumpEvents()) << trigger.name << ": a seen quit stays seen";
  }
}

TEST_F(WindowTest, GameKeysCountOnlyWithKeyboardFocus) {
  // A hidden window never has the focus, so nothing held anywhere counts.
  window.PumpEvents();
  ASSERT_NE(SDL_GetKeyboardFocus(), window.handle());
  EXPECT_FALSE(IsGameKeyDown(InputKey::Enter));
  EXPECT_FALSE(IsGameKeyDown(InputKey::Space));
  window.Close();
  EXPECT_FALSE(IsGameKeyDown(InputKey::Space));
}

}  // namespace
