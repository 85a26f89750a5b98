// Nearest hit of a ray against a triangle mesh, for the collision probes.
#pragma once

#include <vector>

#include "core/maths.h"

struct Triangle {
  Vec3 a, b, c;
};

// A triangle soup with its bounding box, built once when a model loads.
struct CollisionMesh {
  std::vector<Triangle> triangles;
  Vec3 boundsMin, boundsMax;
};

CollisionMesh MakeCollisionMesh(std::vector<Triangle> triangles);

// Whether the ray origin + t * direction (t >= 0) hits any triangle, from
// either side; on a hit *distance is the smallest such t, in units of the
// direction's length. Rays that miss the bounding box cost one box test.
bool IntersectMesh(const CollisionMesh& mesh, Vec3 origin, Vec3 direction, float* distance);
