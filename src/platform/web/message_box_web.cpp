// Error boxes in the page: shown in place of the game, since a page has no
// message boxes; the reason is shown with the message.
#include <emscripten/emscripten.h>

#include "platform/message_box.h"

bool ShowErrorBox(const char*, const char* text, const char* detail, const Window*) {
  EM_ASM(
      {
        if (Module.showStartupError) Module.showStartupError(UTF8ToString($0), UTF8ToString($1));
      },
      text, detail != nullptr ? detail : "");
  return true;
}
