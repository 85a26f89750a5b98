// The snowman touches the course only through these ray probes.
#pragma once

#include "core/maths.h"

// Rays straight down from half a unit behind and ahead of the position; sets
// the snowman down exactly 1 above ground that is close enough below.
void ProbeGround(Vec3& position);

// Rays along direction from the position and 2 above it; keeps a wall at
// least wallProbeLength ahead. Returns 1 if it moved the position.
int ProbeWall(Vec3 direction, Vec3& position);
