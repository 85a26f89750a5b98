// The SDL side of the desktop Window, for the code that must reach SDL
// itself: the window's own tests.
#pragma once

#include <SDL.h>

#include "platform/window.h"

struct Window::Native {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool videoStarted = false;
  bool quitSeen = false;
  bool pressed[kKeyCount] = {};  // during the last PumpEvents
};
