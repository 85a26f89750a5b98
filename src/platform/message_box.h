// A message box, for what a person must read before a program goes on or
// ends.
#pragma once

class Window;

// Shows an error box with the caption and text (UTF-8) and waits for it to
// be closed. `detail`, when given, is the technical reason: where there is
// no log to read (a web page) the box shows it too. `parent`, when given and
// open, is the window the box belongs to. False when no box could be shown,
// for example without a display.
bool ShowErrorBox(const char* caption, const char* text, const char* detail = nullptr,
                  const Window* parent = nullptr);
