// A simple player for long scripted runs: jumps over gaps and onto higher
// blocks, so a capture can reach the later themes without a hand-made script.
#pragma once

#include "game/game_world.h"

// Whether Space should be down in this frame: only during a run, only while
// the snowman stands with Space released, and only when a gap or a higher
// block lies just ahead.
bool WantsAutoJump(const GameWorld& world);
