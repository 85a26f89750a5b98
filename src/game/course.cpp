/*
 * Recycles the course ring one segment per call. When the segment at nextSegment falls 16 units
 * behind the camera, it moves 32 ahead, takes a height drawn relative to recent ground, and
 * becomes either a gap or ground of the current theme, maybe with a decoration. The ring cursor
 * and the height and gap run counters persist in GameWorld between calls.
 */
#include "game/course.h"

#include <cstdlib>

#include "game/game_world.h"

namespace {

constexpr float kRecycleDistance = 16;
// The segments are laid two units apart, so moving one by 16 × 2 puts it just past the current
// front.
constexpr float kRingSpan = 32;
constexpr int kMostGapsInARow = 3;
constexpr int kLowestHeight = 0;

struct ThemeDecoration {
  int chancePercent;
  int firstKind;
  int kindCount;  // kinds firstKind .. firstKind + kindCount - 1, drawn at random
};

// Theme 2's kind 5 has no model: it takes a slot and shows nothing.
constexpr ThemeDecoration kThemeDecorations[kThemeCount] = {
    {20, 1, 3}, {50, 4, 1}, {5, 5, 1}, {8, 6, 1}};

int RingIndex(int i) { return ((i % kSegmentCount) + kSegmentCount) % kSegmentCount; }

void FreePassedDecorations(GameWorld& w) {
  for (Decoration& d : w.decorations)
    if (d.kind != 0 && d.x < w.cameraPos.x - kRecycleDistance) d.kind = 0;
}

// The newest of the three segments before the recycled one that is ground;
// when all three are gaps, the third one back.
const GroundSegment& ReferenceSegment(const GameWorld& w) {
  for (int back = 1; back < 3; ++back) {
    const GroundSegment& s = w.segments[RingIndex(w.nextSegment - back)];
    if (s.kind != 0) return s;
  }
  return w.segments[RingIndex(w.nextSegment - 3)];
}

float NextHeight(GameWorld& w, float referenceY) {
  // The counter is decremented first, so after ResetGame sets it to 0, the first call draws a new
  // run of 1 to 4 segments.
  if (--w.sameHeightRun > 0) return referenceY;
  w.sameHeightRun = rand() % 4 + 1;
  int a = rand() % (static_cast<int>(referenceY) + 1);
  int b = rand() % 3;
  // The result is even: with referenceY 4, a/2 is 0..2 and b is 0..2, giving 0..8, and with
  // referenceY 0 it is 0, 2 or 4.
  int height = 2 * (a / 2 + b);
  // gapRun reaches 3 only when this segment cannot become a gap, so the ground after the longest
  // allowed gap run is lowered by 2.
  if (w.gapRun == kMostGapsInARow) height -= 2;
  if (height < kLowestHeight) height = kLowestHeight;
  if (height > kHighestSegmentY) height = kHighestSegmentY;
  return static_cast<float>(height);
}

void PlaceDecoration(GameWorld& w, const GroundSegment& s) {
  const ThemeDecoration& theme = kThemeDecorations[w.currentTheme];
  if (rand() % 100 >= theme.chancePercent) return;
  // When every slot is taken, no decoration is placed.
  for (Decoration& d : w.decorations) {
    if (d.kind != 0) continue;
    d.x = s.x;
    d.y = s.y + 1;
    d.z = 3 - static_cast<float>(rand() % 190) / 100;
    d.kind = theme.kindCount > 1 ? rand() % theme.kindCount + theme.firstKind : theme.firstKind;
    return;
  }
}

}  // namespace

void AdvanceCourse() {
  GameWorld& w = gameWorld;
  FreePassedDecorations(w);
  GroundSegment& s = w.segments[w.nextSegment];
  if (!(s.x < w.cameraPos.x - kRecycleDistance)) return;
  s.x += kRingSpan;
  s.y = NextHeight(w, ReferenceSegment(w).y);
  if (rand() % 10 == 0 && w.gapRun < kMostGapsInARow) {
    s.kind = 0;
    ++w.gapRun;
  } else {
    w.gapRun = 0;
    s.kind = w.currentTheme + 1;
    PlaceDecoration(w, s);
  }
  w.nextSegment = (w.nextSegment + 1) % kSegmentCount;
}
