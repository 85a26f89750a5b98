#include "platform/message_box.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/sdl_window.h"

namespace {

// Drivers that draw nowhere a person looks.
bool ShowsNothing(const char* driver) {
  return driver == nullptr || SDL_strcmp(driver, "offscreen") == 0 ||
         SDL_strcmp(driver, "dummy") == 0;
}

// With no display to show a box on (a shell over ssh, a service), trying the
// video drivers one by one only adds their own complaints to stderr.
bool HasDisplay() {
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

}  // namespace

// On the desktop the reason went to stderr already.
bool ShowErrorBox(const char* caption, const char* text, const char*, const Window* parent) {
  // Before the video subsystem is up, SDL hands the box to an external
  // dialog program when it finds one, and takes that program's word that it
  // was shown. With it up, the video driver shows its own box: on X11 one
  // that SDL draws itself and that needs nothing but the display.
  if (!HasDisplay() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  bool shown = false;
  if (!ShowsNothing(SDL_GetCurrentVideoDriver())) {
    SDL_Window* owner = parent != nullptr ? parent->native()->window : nullptr;
    shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, owner) == 0;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return shown;
}
