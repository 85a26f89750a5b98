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

enum class Key { Enter, KeypadEnter, Space, Escape };
constexpr int kKeyCount = 4;

struct WindowSettings {
  const char* title = "";
  int width = 640, height = 480;  // the client area
  // ARGB pixels of a square icon, top row first; null for none.
  const uint32_t* icon = nullptr;
  int iconSize = 0;
  // A hidden window still has its context and draws off-screen, for tools,
  // tests and benchmarks; it needs no display.
  bool hidden = false;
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
  // Whether the key is held now; keys count only while this window has the
  // keyboard focus. Valid after PumpEvents.
  bool IsKeyDown(Key key) const;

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
