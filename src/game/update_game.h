// One frame of the simulation.
#pragma once

// Advances the world by one frame. Returns 0 only in the frame in which
// Enter on the game-over screen has just set up a new game: that frame is
// not drawn. Otherwise 1.
int UpdateGame();

// Ends the run: stops and rewinds the music, saves the best score and loops
// the sad sound from its start.
void EnterGameOver();
