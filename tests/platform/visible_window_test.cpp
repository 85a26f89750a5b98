// The desktop window shown on a display (Xvfb in CI): fullscreen and back,
// when it counts as away from the player, and game controllers plugged in
// while it is open. These windows take the keyboard focus of the shared
// display, so they take turns with the other tests that need it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/sdl_window.h"
#include "platform/window.h"

namespace {

class VisibleWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    WindowSettings settings;
    settings.title = "A shown window";
    settings.minWidth = 320;
    settings.minHeight = 240;
    ASSERT_EQ(window.Open(settings), StartupError::None) << PlatformError();
  }

  SDL_Window* Sdl() const { return window.native()->window; }

  // Pumps the window's events until `done` holds; false after five seconds.
  bool PumpUntil(const std::function<bool()>& done) {
    const Uint32 start = SDL_GetTicks();
    while (SDL_GetTicks() - start < 5000) {
      window.PumpEvents();
      if (done()) return true;
      SDL_Delay(10);
    }
    return false;
  }

  bool DrawableIs(int width, int height) const {
    int w = 0, h = 0;
    window.DrawableSize(&w, &h);
    return w == width && h == height;
  }

  bool TakeFocus() {
    SDL_SetWindowInputFocus(Sdl());
    return PumpUntil([&] { return SDL_GetKeyboardFocus() == Sdl() && window.IsActive(); });
  }

  Window window;
};

TEST_F(VisibleWindowTest, FullscreenCoversTheDisplayAndTheSecondToggleRestoresTheSize) {
  int minWidth = 0, minHeight = 0;
  SDL_GetWindowMinimumSize(Sdl(), &minWidth, &minHeight);
  EXPECT_EQ(minWidth, 320);
  EXPECT_EQ(minHeight, 240);

  window.SetClientSize(800, 450);
  ASSERT_TRUE(PumpUntil([&] { return DrawableIs(800, 450); }));
  SDL_Rect display{};
  ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(Sdl()), &display), 0);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first time" : "again");
    window.ToggleFullscreen();
    EXPECT_TRUE(window.IsFullscreen());
    EXPECT_TRUE(PumpUntil([&] { return DrawableIs(display.w, display.h); }));
    window.ToggleFullscreen();
    EXPECT_FALSE(window.IsFullscreen());
    EXPECT_TRUE(PumpUntil([&] { return DrawableIs(800, 450); }));
  }
}

TEST_F(VisibleWindowTest, AwayWhileUnmappedOrAfterLosingTheFocusUntilBackWithTheFocus) {
  ASSERT_TRUE(TakeFocus());
  SDL_HideWindow(Sdl());
  EXPECT_TRUE(PumpUntil([&] { return !window.IsActive(); })) << "unmapped";
  SDL_ShowWindow(Sdl());
  EXPECT_TRUE(TakeFocus()) << "mapped again, with the focus";

  // Another window of the same display takes the focus.
  SDL_Window* other = SDL_CreateWindow("another", 0, 0, 64, 64, SDL_WINDOW_SHOWN);
  ASSERT_NE(other, nullptr) << SDL_GetError();
  SDL_SetWindowInputFocus(other);
  EXPECT_TRUE(PumpUntil([&] { return !window.IsActive(); })) << "focus went elsewhere";
  SDL_DestroyWindow(other);
  EXPECT_TRUE(TakeFocus()) << "focus back";
}

// SDL's virtual joystick stands in for a controller plugged in after the
// window opened.
TEST_F(VisibleWindowTest, ControllerPluggedInLaterGivesSouthAndStartHeldAndPressed) {
  ASSERT_TRUE(TakeFocus());
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                              SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  auto opened = [&] {
    for (SDL_GameController* p : window.native()->pads)
      if (p != nullptr) return true;
    return false;
  };
  ASSERT_TRUE(PumpUntil(opened)) << "the controller was not taken up";

  const struct {
    SDL_GameControllerButton button;
    Key key;
  } buttons[] = {{SDL_CONTROLLER_BUTTON_A, Key::PadSouth},
                 {SDL_CONTROLLER_BUTTON_START, Key::PadStart}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(b.button));
    SDL_JoystickSetVirtualButton(pad, b.button, SDL_PRESSED);
    ASSERT_TRUE(PumpUntil([&] { return window.WasPressed(b.key); }));
    EXPECT_TRUE(window.IsKeyDown(b.key));
    window.PumpEvents();
    EXPECT_FALSE(window.WasPressed(b.key)) << "a press counts for one pump";
    EXPECT_TRUE(window.IsKeyDown(b.key)) << "held is down";
    SDL_JoystickSetVirtualButton(pad, b.button, SDL_RELEASED);
    EXPECT_TRUE(PumpUntil([&] { return !window.IsKeyDown(b.key); }));
  }

  // Other buttons mean nothing.
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
  window.PumpEvents();
  for (Key key : {Key::PadSouth, Key::PadStart, Key::Space, Key::Enter}) {
    EXPECT_FALSE(window.WasPressed(key));
    EXPECT_FALSE(window.IsKeyDown(key));
  }

  // Held while unplugged: nothing stays down.
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  ASSERT_TRUE(PumpUntil([&] { return window.IsKeyDown(Key::PadSouth); }));
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  EXPECT_TRUE(PumpUntil([&] { return !opened(); })) << "the controller was not let go";
  EXPECT_FALSE(window.IsKeyDown(Key::PadSouth));
}

}  // namespace
