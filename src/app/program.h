// The whole life of the program: start-up, the main loop, shutdown.
#pragma once

#include "platform/device.h"

// Returns the process exit status: 0 after a normal quit, 1 when the game
// could not start (no Material folder, no window, no OpenGL 3.3).
int RunProgram();

// Called after each pass of the main loop that ran RunFrame (every pass but
// the loading one); false ends the loop as a quit does. Null in the game;
// the start-up benchmark notes the time of the first frame here and stops.
extern bool (*afterFrame)();

// Hooks the game's seams to the window's keys and the scene placement.
void ConnectGameSeams();

// Everything between a ready device and the first frame, in the program's
// order: fixed states, sound, light, the best score, the game's seams, and
// InitGame as the first frame function. Tools and tests that run the game
// call this too, then replace the keys or the seed before the first frame.
void PrepareGame(Device& device);

// The game's half of shutdown: the sound, then every model and texture.
void ReleaseGame();
