// One frame: update the game, then clear, look through the game camera,
// draw the scene and present it.
#pragma once

// What the main loop calls once per idle pass: InitGame on the first,
// RunFrame from then on.
extern void (*frameFunction)();

// Returns Present's result, Reset's after a failed Present, or 0 when the
// update asked for the frame to be skipped (the restart frame).
int RunFrame();

// The drawing half of a frame: the world as the last update left it,
// presented. Returns Present's result, or Reset's after a failed Present.
int DrawFrame();

// Installs InitGame as the frame function, to hand over to RunFrame once
// the assets are loaded.
void InstallFirstFrame();
