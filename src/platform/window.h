// The game window: an SDL window with an OpenGL 3.3 core context, the event
// pump of the main loop and the key state the game polls.
#pragma once

#include <SDL.h>

constexpr const char* kWindowTitle = "Quillane Ver.1.0.1";
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 480;

// Why the window could not be made ready for drawing.
enum class StartupError {
  None,
  Video,    // no video subsystem or no OpenGL library at all
  Context,  // neither an accelerated nor any other 3.3 core context
};

enum class InputKey { Enter, Space };

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // A hidden window still has its context and draws off-screen, for the
  // capture tool, tests and benchmarks.
  StartupError Open(bool hidden);
  void Close();

  // Drains every waiting event; false once a quit (Escape or the window
  // closed) has been seen, and from then on.
  bool PumpEvents();

  void SwapBuffers();
  // 1 (the default) waits for the display's refresh; benchmarks use 0.
  void SetSwapInterval(int interval);
  void DrawableSize(int* width, int* height) const;
  void SetClientSize(int width, int height);
  SDL_Window* handle() const { return window_; }

 private:
  bool TryContext(bool accelerated, bool hidden);
  void HandleEvent(const SDL_Event& event);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool videoStarted_ = false;
  bool quitSeen_ = false;
};

// Whether Enter (main or keypad) or Space is held, counted only while an
// open game window has the keyboard focus. Valid after PumpEvents.
bool IsGameKeyDown(InputKey key);

// Opens the window, and on failure shows the start-up message that belongs
// to the failure (see message_box.h). False means the program should end.
bool OpenGameWindow(Window& window, bool hidden);
