// The two messages the game shows when it cannot start, in the words the
// game has always used, with a line for the log.
#pragma once

#include "platform/window.h"

constexpr const char* kMessageCaption = "ERROR";
constexpr const char* kMessageNoGraphics = "Direct3D の作成に失敗しました。";
constexpr const char* kMessageNoContext =
    "DirectX9が初期化できません。\n未対応のパソコンと思われます。";

// The message text for a start-up failure; null for StartupError::None.
const char* StartupMessage(StartupError error);

// Writes one line about the failure to stderr (with detail, or the platform's
// last error when detail is null) and shows the message in an error box.
// Without a display the box cannot appear and the stderr line is all there
// is. Returns whether the box was shown.
bool ReportStartupError(StartupError error, const char* detail = nullptr);

// Looks at every file the catalogue names (waiting for the model preload).
// Whatever is missing or cannot be read is named in one message: the same
// lines on stderr and in an error box over `window`. False when the game
// cannot be played as meant (a model is missing or unreadable) and must end;
// otherwise the loading frame uses stand-ins for what was named.
bool CheckGameFiles(const Window& window);
