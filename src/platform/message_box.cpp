#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>

const char* StartupMessage(StartupError error) {
  switch (error) {
    case StartupError::Video:
      return kMessageNoGraphics;
    case StartupError::Context:
      return kMessageNoContext;
    case StartupError::None:
      break;
  }
  return nullptr;
}

bool ReportStartupError(StartupError error, const char* detail) {
  const char* message = StartupMessage(error);
  if (message == nullptr) return false;
  const char* reason = error == StartupError::Video ? "video or OpenGL is not available"
                                                    : "no OpenGL 3.3 core context could be made";
  std::fprintf(stderr, "quillane: %s (%s)\n", reason, detail != nullptr ? detail : SDL_GetError());
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kMessageCaption, message, nullptr) == 0;
}
