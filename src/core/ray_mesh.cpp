#include "core/ray_mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Slack around the box so that rounding in the slab test never rejects a
// ray that the exact triangle test would accept.
constexpr float kBoxSlack = 1e-3f;

bool SlabOverlaps(float origin, float dir, float lo, float hi, float& tNear, float& tFar) {
  lo -= kBoxSlack;
  hi += kBoxSlack;
  if (dir == 0.0f) return origin >= lo && origin <= hi;
  float t0 = (lo - origin) / dir;
  float t1 = (hi - origin) / dir;
  if (t0 > t1) std::swap(t0, t1);
  tNear = std::max(tNear, t0);
  tFar = std::min(tFar, t1);
  return tNear <= tFar;
}

bool RayHitsBox(const CollisionMesh& mesh, Vec3 o, Vec3 d) {
  float tNear = 0.0f, tFar = std::numeric_limits<float>::infinity();
  return SlabOverlaps(o.x, d.x, mesh.boundsMin.x, mesh.boundsMax.x, tNear, tFar) &&
         SlabOverlaps(o.y, d.y, mesh.boundsMin.y, mesh.boundsMax.y, tNear, tFar) &&
         SlabOverlaps(o.z, d.z, mesh.boundsMin.z, mesh.boundsMax.z, tNear, tFar);
}

// Moeller-Trumbore, two-sided. The distance is a quotient rather than a
// product with the reciprocal, so a ray that starts exactly one unit above a
// flat face reports exactly 1.
bool RayHitsTriangle(const Triangle& tri, Vec3 o, Vec3 d, float& t) {
  Vec3 e1 = tri.b - tri.a;
  Vec3 e2 = tri.c - tri.a;
  Vec3 p = Cross(d, e2);
  float det = Dot(e1, p);
  if (det == 0.0f) return false;
  Vec3 s = o - tri.a;
  float u = Dot(s, p) / det;
  if (u < 0.0f || u > 1.0f) return false;
  Vec3 q = Cross(s, e1);
  float v = Dot(d, q) / det;
  if (v < 0.0f || u + v > 1.0f) return false;
  t = Dot(e2, q) / det;
  return t >= 0.0f;
}

}  // namespace

CollisionMesh MakeCollisionMesh(std::vector<Triangle> triangles) {
  CollisionMesh mesh;
  mesh.triangles = std::move(triangles);
  if (mesh.triangles.empty()) return mesh;
  Vec3 lo = mesh.triangles[0].a, hi = lo;
  for (const Triangle& t : mesh.triangles)
    for (Vec3 v : {t.a, t.b, t.c}) {
      lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
      hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
  mesh.boundsMin = lo;
  mesh.boundsMax = hi;
  return mesh;
}

bool IntersectMesh(const CollisionMesh& mesh, Vec3 origin, Vec3 direction, float* distance) {
  if (mesh.triangles.empty() || !RayHitsBox(mesh, origin, direction)) return false;
  bool hit = false;
  float nearest = std::numeric_limits<float>::infinity();
  for (const Triangle& tri : mesh.triangles) {
    float t;
    if (RayHitsTriangle(tri, origin, direction, t) && t < nearest) {
      nearest = t;
      hit = true;
    }
  }
  if (hit && distance) *distance = nearest;
  return hit;
}
