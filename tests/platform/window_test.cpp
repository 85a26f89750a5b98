// The desktop window under a display (Xvfb in CI): what the caller names and
// sizes, the context, and what the event pump reports.
#include "platform/window.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl_window.h"

namespace {

WindowSettings Hidden() {
  WindowSettings settings;
  settings.title = "A window";
  settings.width = 320;
  settings.height = 200;
  settings.hidden = true;
  return settings;
}

class WindowTest : public ::testing::Test {
 public:
  void SetUp() override { ASSERT_EQ(window.Open(Hidden()), StartupError::None) << PlatformError(); }

  SDL_Window* Sdl() const { return window.native()->window; }

  void PushKey(SDL_Keycode key, Uint32 type = SDL_KEYDOWN, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = SDL_GetWindowID(Sdl());
    event.key.keysym.sym = key;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    SDL_PushEvent(&event);
  }
  void PushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(Sdl());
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

TEST_F(WindowTest, HasTheCallersTitleAndSizeAResizableFrameAndACoreContext) {
  EXPECT_STREQ(SDL_GetWindowTitle(Sdl()), "A window");
  EXPECT_NE(SDL_GetWindowFlags(Sdl()) & SDL_WINDOW_RESIZABLE, 0u);
  int width = 0, height = 0;
  window.DrawableSize(&width, &height);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 200);
  EXPECT_GE(epoxy_gl_version(), 33);
  GLint profile = 0;
  glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
  EXPECT_NE(profile & GL_CONTEXT_CORE_PROFILE_BIT, 0);
}

// Key presses are reported, not acted on: what a key means is the caller's.
TEST_F(WindowTest, ReportsThePressesOfTheLastPumpWithoutRepeats) {
  PushKey(SDLK_a);
  PushKey(SDLK_ESCAPE);
  PushKey(SDLK_RETURN);
  PushKey(SDLK_SPACE, SDL_KEYDOWN, 1);  // held down: a repeat, not a press
  EXPECT_TRUE(window.PumpEvents());
  EXPECT_EQ(WaitingEvents(), 0);
  EXPECT_TRUE(window.WasPressed(Key::Escape));
  EXPECT_TRUE(window.WasPressed(Key::Enter));
  EXPECT_FALSE(window.WasPressed(Key::Space));
  EXPECT_FALSE(window.WasPressed(Key::KeypadEnter));
  PushKey(SDLK_ESCAPE, SDL_KEYUP);
  EXPECT_TRUE(window.PumpEvents());
  EXPECT_FALSE(window.WasPressed(Key::Escape)) << "a press counts for one pump";
}

TEST_F(WindowTest, ACloseRequestOrAQuitEndsThePumpAfterDrainingTheQueue) {
  const struct {
    const char* name;
    void (*push)(WindowTest&);
  } triggers[] = {
      {"window closed", [](WindowTest& t) { t.PushWindowEvent(SDL_WINDOWEVENT_CLOSE); }},
      {"quit", [](WindowTest& t) { t.PushQuit(); }},
  };
  for (const auto& trigger : triggers) {
    window.Close();
    ASSERT_EQ(window.Open(Hidden()), StartupError::None);
    PushKey(SDLK_a);
    trigger.push(*this);
    PushKey(SDLK_b);
    EXPECT_FALSE(window.PumpEvents()) << trigger.name;
    EXPECT_EQ(WaitingEvents(), 0) << trigger.name << ": events behind the quit are taken too";
    EXPECT_FALSE(window.PumpEvents()) << trigger.name << ": a seen quit stays seen";
  }
}

TEST_F(WindowTest, KeysCountOnlyWithKeyboardFocus) {
  // A hidden window never has the focus, so nothing held anywhere counts.
  window.PumpEvents();
  ASSERT_NE(SDL_GetKeyboardFocus(), Sdl());
  for (Key key : {Key::Enter, Key::KeypadEnter, Key::Space, Key::Escape})
    EXPECT_FALSE(window.IsKeyDown(key));
  window.Close();
  EXPECT_FALSE(window.IsOpen());
  EXPECT_FALSE(window.IsKeyDown(Key::Space));
}

}  // namespace
