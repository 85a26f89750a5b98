// The whole life of the program: start-up, the main loop, shutdown.
#pragma once

// `argv` as main has it. Returns the process exit status: 0 after a normal
// quit or after --help and --version, 1 when the game could not start (no
// Material folder, no window, no OpenGL 3.3), 2 for a command line it does
// not understand.
int RunProgram(int argc, const char* const* argv);

// Called after each pass of the main loop that ran RunFrame (every pass but
// the loading one); false ends the loop as a quit does. Null in the game;
// the start-up benchmark notes the time of the first frame here and stops.
extern bool (*afterFrame)();
