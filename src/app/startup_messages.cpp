#include "app/startup_messages.h"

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
  const char* reason = error == StartupError::Video ? "video or OpenGL is not available"
                                                    : "no OpenGL 3.3 core context could be made";
  if (detail == nullptr) detail = PlatformError();
  std::fprintf(stderr, "quillane: %s (%s)\n", reason, detail);
  return ShowErrorBox(kMessageCaption, message, detail);
}
