#include "platform/message_box.h"

#include <SDL.h>

// On the desktop the reason went to stderr already.
bool ShowErrorBox(const char* caption, const char* text, const char*) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr) == 0;
}
