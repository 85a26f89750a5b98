/*
 * Does the snowman's collision by ray casts. Each probe walks the whole segment ring, skips gaps
 * and segments too far away in x, and casts rays into each remaining ground mesh after shifting
 * them into that segment's model space. ProbeGround fixes the height and landing state, and
 * ProbeWall pushes the position back in x. Each correction changes the position that the next
 * segment's probe starts from.
 */
#include "game/probes.h"

#include <cmath>

#include "game/game_world.h"
#include "game/ground_meshes.h"

namespace {

constexpr float kGroundSearchRange = 15;
constexpr float kFootOffset = 0.5f;
constexpr float kStandDistance = 1;
constexpr float kGroundSnapLimit = 1.001f;
constexpr float kWallSearchRange = 10;
constexpr float kHeadOffset = 2;

// Returns null for a gap or any kind outside 1..4, for a segment range or more away in x, and for
// a kind whose mesh is not loaded.
const CollisionMesh* ProbedMesh(const GroundSegment& s, float x, float range) {
  if (s.kind < 1 || s.kind > 4) return nullptr;
  if (std::fabs(x - s.x) >= range) return nullptr;
  return groundMeshes[s.kind];
}

// The segment is placed by a translation of (x, y, 0), so its model space is
// the world shifted by that much; the direction is unchanged.
bool CastAt(const CollisionMesh& mesh, const GroundSegment& s, Vec3 origin, Vec3 dir, float& d) {
  Vec3 local{origin.x - s.x, origin.y - s.y, origin.z};
  return IntersectMesh(mesh, local, dir, &d);
}

// The second ray is cast only when the first misses this mesh altogether.
bool CastPair(const CollisionMesh& mesh, const GroundSegment& s, Vec3 first, Vec3 second,
              Vec3 dir, float& d) {
  return CastAt(mesh, s, first, dir, d) || CastAt(mesh, s, second, dir, d);
}

}  // namespace

void ProbeGround(Vec3& position) {
  GameWorld& w = gameWorld;
  const Vec3 down{0, -1, 0};
  // The snowman stays airborne unless some segment's ray lands within the snap limit.
  w.airborne = 1;
  for (const GroundSegment& s : w.segments) {
    const CollisionMesh* mesh = ProbedMesh(s, position.x, kGroundSearchRange);
    if (!mesh) continue;
    Vec3 back{position.x - kFootOffset, position.y, position.z};
    Vec3 front{position.x + kFootOffset, position.y, position.z};
    float d;
    if (!CastPair(*mesh, s, back, front, down, d) || d > kGroundSnapLimit) continue;
    // Puts the ground exactly 1 below: a hit at d = 0.8 raises y by 0.2, and a hit at d = 1.0005
    // lowers it by 0.0005.
    position.y += kStandDistance - d;
    w.airborne = 0;
    w.verticalSpeed = 0;
  }
}

int ProbeWall(Vec3 direction, Vec3& position) {
  GameWorld& w = gameWorld;
  const float reach = w.wallProbeLength;
  int moved = 0;
  for (const GroundSegment& s : w.segments) {
    const CollisionMesh* mesh = ProbedMesh(s, position.x, kWallSearchRange);
    if (!mesh) continue;
    Vec3 head{position.x, position.y + kHeadOffset, position.z};
    float d;
    if (!CastPair(*mesh, s, position, head, direction, d) || !(d < reach)) continue;
    // The push is along x only: with reach 1 and a hit at d = 0.3, x drops by 0.7.
    position.x -= reach - d;
    moved = 1;
  }
  return moved;
}
