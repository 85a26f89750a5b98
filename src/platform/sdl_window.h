// The SDL side of the desktop Window, for the code that must reach SDL
// itself: the window's own tests.
#pragma once

#include <SDL.h>

#include "platform/window.h"

struct Window::Native {
  static constexpr int kMaxPads = 4;

  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool videoStarted = false;
  bool padsStarted = false;
  bool hidden = false;
  bool quitSeen = false;
  bool focusLost = false;
  bool pressed[kKeyCount] = {};  // during the last PumpEvents
  // An Enter that went down as part of Alt+Enter stays out of the key
  // state until it is released.
  bool swallowed[kKeyCount] = {};
  // The size to come back to from fullscreen.
  int windowedWidth = 0, windowedHeight = 0;
  SDL_GameController* pads[kMaxPads] = {};
};
