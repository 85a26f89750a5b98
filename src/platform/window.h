// A window with an OpenGL 3.3 core context: the event pump, the key state
// and the back buffer that the device presents to. On the desktop it is an
// SDL2 window (window.cpp); in a page, the canvas (web/canvas_window.cpp).
// What it shows, what it is called and what its keys mean is the caller's.
#pragma once

#include <cstdint>
#include <memory>

// Why a window could not be made ready for drawing.
enum class StartupError {
  None,
  Video,    // no video subsystem or no OpenGL library at all
  Context,  // neither an accelerated nor any other 3.3 core context
};

// Keys and gamepad buttons, by where they are, not by what they do.
enum class Key {
  Enter,
  KeypadEnter,
  Space,
  Escape,
  // The desktop's fullscreen chord, F11 or Alt+Enter; an Enter pressed with
  // Alt is this and never Enter. Only ever pressed, never held.
  FullscreenChord,
  PadSouth,  // the bottom face button of any game controller (A, Cross)
  PadStart,
};
constexpr int kKeyCount = 7;

struct WindowSettings {
  const char* title = "";
  int width = 640, height = 480;  // the client area
  // ARGB pixels of a square icon, top row first; null for none.
  const uint32_t* icon = nullptr;
  int iconSize = 0;
  // A hidden window still has its context and draws off-screen, for tools,
  // tests and benchmarks; it needs no display.
  bool hidden = false;
  // The smallest client area the user may shrink the window to.
  int minWidth = 0, minHeight = 0;
  // Borderless, covering the current display, from the start.
  bool fullscreen = false;
};

class Window {
 public:
  Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  StartupError Open(const WindowSettings& settings);
  void Close();
  bool IsOpen() const;

  // Drains every waiting event; false once the window has been asked to
  // close (or the program to quit), and from then on.
  bool PumpEvents();
  // Whether the key went down during the last PumpEvents.
  bool WasPressed(Key key) const;
  // Whether the key is held now; keys and buttons count only while this
  // window has the keyboard focus. Valid after PumpEvents.
  bool IsKeyDown(Key key) const;

  // False while the window is minimised or unmapped, or after it has lost
  // the keyboard focus until it gets it back; a window that never had the
  // focus has not lost it. A hidden window is always active. Valid after
  // PumpEvents.
  bool IsActive() const;
  // Sleeps until an event comes or `milliseconds` pass, leaving the event
  // for PumpEvents.
  void WaitForEvent(int milliseconds);

  // Borderless fullscreen on the window's display, and back to the size the
  // window had before.
  void ToggleFullscreen();
  bool IsFullscreen() const;

  void SwapBuffers();
  // 1 (the default) waits for the display's refresh; benchmarks use 0.
  void SetSwapInterval(int interval);
  void DrawableSize(int* width, int* height) const;
  void SetClientSize(int width, int height);

  // The backend's own window and context.
  struct Native;
  Native* native() const { return native_.get(); }

 private:
  std::unique_ptr<Native> native_;
};

// What the platform's library said about the last failure (for messages).
const char* PlatformError();
