// A message box, for what a person must read before a program that cannot
// go on ends.
#pragma once

// Shows an error box with the caption and text (UTF-8) and waits for it to
// be closed. `detail`, when given, is the technical reason: where there is
// no log to read (a web page) the box shows it too. False when no box could
// be shown, for example without a display.
bool ShowErrorBox(const char* caption, const char* text, const char* detail = nullptr);
