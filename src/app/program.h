// The whole life of the program: start-up, the main loop, shutdown.
#pragma once

// Returns the process exit status: 0 after a normal quit, 1 when the game
// could not start (no Material folder, no window, no OpenGL 3.3).
int RunProgram();

// Hooks the game's seams to the window's keys and the scene placement.
void ConnectGameSeams();
