// A ground block built in code, shaped like the game's ground models: a box
// x -1..1, top face at y = +1, z -1.5..3.5, reaching down to y = -30, so a
// higher block's side is a wall at any height.
#pragma once

#include <vector>

#include "core/ray_mesh.h"

inline CollisionMesh MakeGroundBlock(float bottom = -30.0f) {
  const float x0 = -1, x1 = 1, y0 = bottom, y1 = 1, z0 = -1.5f, z1 = 3.5f;
  Vec3 c[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
               {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
  const int quads[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {3, 2, 6, 7},
                           {4, 5, 1, 0}, {4, 0, 3, 7}, {1, 5, 6, 2}};
  std::vector<Triangle> tris;
  for (const auto& q : quads) {
    tris.push_back({c[q[0]], c[q[1]], c[q[2]]});
    tris.push_back({c[q[0]], c[q[2]], c[q[3]]});
  }
  return MakeCollisionMesh(std::move(tris));
}
