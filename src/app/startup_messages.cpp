/*
 * Reports why the game cannot start, as one stderr line and an error box, and checks the
 * catalogue's files before the loading frame, naming whatever is missing or unreadable in a single
 * message.
 */
#include "app/startup_messages.h"

#include <cstdio>
#include <string>
#include <vector>

#include "assets/asset_catalogue.h"
#include "assets/catalogue_check.h"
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

bool CheckGameFiles(const Window& window) {
  const CatalogueReport report = CheckCatalogue();
  SetFilesAlreadyNamed(report.UnusedFiles());
  const std::vector<std::string> lines = report.Lines();
  if (lines.empty()) return true;
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::fprintf(stderr, "quillane: %s\n", lines[i].c_str());
    // The heading and the closing line stand apart from the list of files.
    if (i == 1 || i + 1 == lines.size()) text += "\n";
    text += lines[i] + "\n";
  }
  ShowErrorBox(kMessageCaption, text.c_str(), nullptr, &window);
  return report.GameCanStart();
}
