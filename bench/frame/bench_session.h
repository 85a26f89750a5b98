// The game as the program starts it, but in a hidden window, on a fixed
// course, with a scripted player: Enter whenever no run is under way, Space
// whenever the snowman stands. One session serves every measurement of the
// process and is closed once at the end.
#pragma once

#include <string>

class GlDevice;
class Window;

// Starts the game on first use and loads the assets; null with a reason in
// *error when it cannot start.
GlDevice* OpenGameSession(std::string* error);
void CloseGameSession();
Window& SessionWindow();

// Takes every waiting event, as the main loop does before each frame.
void PumpSessionEvents();
// One RunFrame. False for the pass that restarts a game, which draws and
// presents nothing.
bool RunGameFrame();
// A frame that only clears and presents, through the same device.
void RunEmptyFrame();
