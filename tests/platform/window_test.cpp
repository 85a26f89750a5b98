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

  void PushKey(SDL_Keycode key, Uint32 type = SDL_KEYDOWN, Uint8 repeat = 0, Uint16 mod = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = SDL_GetWindowID(Sdl());
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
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

// F11 and Alt with either Enter are the fullscreen chord, and an Enter
// pressed with Alt is never an Enter.
TEST_F(WindowTest, TheFullscreenChordIsReportedAloneAndNeverAsEnter) {
  const struct {
    const char* name;
    SDL_Keycode key;
    Uint16 mod;
    bool chord;
    int alsoPressed;  // -1 for none
  } cases[] = {
      {"F11", SDLK_F11, 0, true, -1},
      {"Alt+F11", SDLK_F11, KMOD_LALT, true, -1},
      {"Alt+Enter", SDLK_RETURN, KMOD_LALT, true, -1},
      {"AltGr+Enter", SDLK_RETURN, KMOD_RALT, true, -1},
      {"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_LALT, true, -1},
      {"Enter", SDLK_RETURN, 0, false, static_cast<int>(Key::Enter)},
      {"Ctrl+Enter", SDLK_RETURN, KMOD_LCTRL, false, static_cast<int>(Key::Enter)},
      {"keypad Enter", SDLK_KP_ENTER, 0, false, static_cast<int>(Key::KeypadEnter)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PushKey(c.key, SDL_KEYDOWN, 0, c.mod);
    window.PumpEvents();
    EXPECT_EQ(window.WasPressed(Key::FullscreenChord), c.chord);
    for (int key = 0; key < kKeyCount; ++key) {
      if (key == static_cast<int>(Key::FullscreenChord)) continue;
      EXPECT_EQ(window.WasPressed(static_cast<Key>(key)), key == c.alsoPressed) << "key " << key;
    }
    PushKey(c.key, SDL_KEYUP, 0, c.mod);
    window.PumpEvents();
  }
  // Held down, the chord repeats; it toggles once.
  PushKey(SDLK_F11, SDL_KEYDOWN, 1);
  window.PumpEvents();
  EXPECT_FALSE(window.WasPressed(Key::FullscreenChord));
}

// Tools and benchmarks draw into hidden windows that never have the focus;
// they must never count as away.
TEST_F(WindowTest, AHiddenWindowIsAlwaysActive) {
  window.PumpEvents();
  ASSERT_NE(SDL_GetKeyboardFocus(), Sdl());
  EXPECT_TRUE(window.IsActive());
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  window.PumpEvents();
  EXPECT_TRUE(window.IsActive());
  EXPECT_FALSE(window.IsFullscreen());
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
  for (int key = 0; key < kKeyCount; ++key) EXPECT_FALSE(window.IsKeyDown(static_cast<Key>(key)));
  window.Close();
  EXPECT_FALSE(window.IsOpen());
  EXPECT_FALSE(window.IsKeyDown(Key::Space));
}

}  // namespace
