// The start-up messages in the page: shown in place of the game, since a
// page has no message boxes.
#include <emscripten/emscripten.h>

#include <cstdio>

#include "platform/message_box.h"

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
  const char* reason = detail != nullptr ? detail : "the graphics device could not be made";
  std::fprintf(stderr, "quillane: %s\n", reason);
  EM_ASM(
      {
        if (Module.showStartupError) Module.showStartupError(UTF8ToString($0), UTF8ToString($1));
      },
      message, reason);
  return true;
}
