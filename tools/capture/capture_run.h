// One scripted, off-screen run of the game.
#pragma once

#include "capture_options.h"

// Starts the game as the program does, but in a hidden window, unpaced, in
// a private working folder and with the keys of the script; runs frames and
// saves the pictures the options ask for. Returns the process exit status:
// 0 when every picture was saved, 1 otherwise.
int RunCapture(const CaptureOptions& options);
