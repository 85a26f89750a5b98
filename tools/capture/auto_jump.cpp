#include "auto_jump.h"

namespace {

constexpr float kHalfBlock = 1.0f;
// The snowman stands while either foot, half a unit from its middle, is on a
// block, and the key is read after this frame's step forward: with the middle
// 0.3 past the edge the back foot has not yet left it, so the jump still
// starts from the ground and reaches as far over the gap as it can.
constexpr float kGapOverhang = 0.3f;
// The wall probe stops it about a unit short of a higher block; jumping a
// little before that keeps it running at full speed.
constexpr float kWallLookAhead = 1.5f;

// The block (or gap) whose 2 units hold x; null when the course has none.
const GroundSegment* SegmentAt(const GameWorld& w, float x) {
  for (const GroundSegment& s : w.segments) {
    if (x >= s.x - kHalfBlock && x < s.x + kHalfBlock) return &s;
  }
  return nullptr;
}

bool HigherBlockAhead(const GameWorld& w, const GroundSegment& under) {
  for (const GroundSegment& s : w.segments) {
    const float edge = s.x - kHalfBlock;
    const float x = w.playerPos.x;
    if (s.kind != 0 && s.y > under.y && edge > x && edge <= x + kWallLookAhead) return true;
  }
  return false;
}

}  // namespace

bool WantsAutoJump(const GameWorld& w) {
  if (w.gameState != Running || w.airborne || w.spaceHeld) return false;
  const GroundSegment* under = SegmentAt(w, w.playerPos.x - kGapOverhang);
  if (under == nullptr || under->kind == 0) return true;
  return HigherBlockAhead(w, *under);
}
