#include "game/probes.h"
#include "game_fixture.h"

namespace {

// Two boxes in one mesh, for cases where the two rays of one probe would
// find different parts of the same segment.
CollisionMesh TwoBoxes(Vec3 lo1, Vec3 hi1, Vec3 lo2, Vec3 hi2) {
  std::vector<Triangle> tris;
  for (auto [lo, hi] : {std::pair{lo1, hi1}, std::pair{lo2, hi2}}) {
    Vec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                 {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int quads[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {3, 2, 6, 7},
                             {4, 5, 1, 0}, {4, 0, 3, 7}, {1, 5, 6, 2}};
    for (const auto& q : quads) {
      tris.push_back({c[q[0]], c[q[1]], c[q[2]]});
      tris.push_back({c[q[0]], c[q[2]], c[q[3]]});
    }
  }
  return MakeCollisionMesh(std::move(tris));
}

class ProbeTest : public GameTest {
 protected:
  // One ground block at (x, y); every other segment a gap.
  void OnlySegment(int index, float x, float y) {
    for (GroundSegment& s : gameWorld.segments) s.kind = 0;
    gameWorld.segments[index] = {x, y, 1};
  }
};

struct GroundCase {
  const char* name;
  float startY;   // the block's top is at 1
  float endY;
  int airborne;
  bool stopped;
};

class GroundProbeTest : public ProbeTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GroundProbeTest, SnapsToExactlyOneAboveOrLetsFall) {
  const GroundCase& c = GetParam();
  OnlySegment(3, 0, 0);
  gameWorld.verticalSpeed = -0.3f;
  Vec3 pos{0.2f, c.startY, 0};
  ProbeGround(pos);
  EXPECT_FLOAT_EQ(pos.y, c.endY) << c.name;
  EXPECT_EQ(pos.x, 0.2f);
  EXPECT_EQ(gameWorld.airborne, c.airborne) << c.name;
  EXPECT_EQ(gameWorld.verticalSpeed, c.stopped ? 0.0f : -0.3f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Heights, GroundProbeTest,
    ::testing::Values(GroundCase{"standing", 2.0f, 2.0f, 0, true},
                      GroundCase{"0.8 above is lifted", 1.8f, 2.0f, 0, true},
                      GroundCase{"1.0005 above is lowered", 2.0005f, 2.0f, 0, true},
                      GroundCase{"1.001 above still counts", 2.001f, 2.0f, 0, true},
                      GroundCase{"1.002 above keeps falling", 2.002f, 2.002f, 1, false},
                      GroundCase{"0.5 above is lifted", 1.5f, 2.0f, 0, true}));

TEST_F(ProbeTest, StandingSnowmanStaysPutFrameAfterFrame) {
  FlattenCourse();
  gameWorld.playerPos = {0, 2, 0};
  for (int i = 0; i < 50; ++i) {
    UpdateGame();
    ASSERT_EQ(gameWorld.playerPos.y, 2.0f);
    ASSERT_EQ(gameWorld.verticalSpeed, 0.0f);
    ASSERT_EQ(gameWorld.airborne, 0);
  }
}

TEST_F(ProbeTest, FrontFootCatchesTheEdgeOverAGap) {
  OnlySegment(3, 2, 0);  // block x 1..3; the back foot at 0.6 is over nothing
  Vec3 pos{1.1f, 2, 0};
  ProbeGround(pos);
  EXPECT_EQ(gameWorld.airborne, 0);
  EXPECT_EQ(pos.y, 2.0f);
}

TEST_F(ProbeTest, BackRayHitFarAwayMeansNoFrontRayForThatSegment) {
  // Low floor under the back foot, a high step under the front foot.
  CollisionMesh stepped = TwoBoxes({-1, -30, -1.5f}, {1, -5, 3.5f}, {0.4f, -30, -1.5f}, {1, 1, 3.5f});
  groundMeshes[1] = &stepped;
  OnlySegment(0, 0, 0);
  Vec3 pos{0.3f, 2, 0};  // back foot at -0.2 sees the floor 7 below; front at 0.8 would see 1
  gameWorld.verticalSpeed = -0.1f;
  ProbeGround(pos);
  EXPECT_EQ(gameWorld.airborne, 1);
  EXPECT_EQ(pos.y, 2.0f);
  EXPECT_EQ(gameWorld.verticalSpeed, -0.1f);
}

TEST_F(ProbeTest, NothingNearOrOnlyGapsLeavesEverythingAsItWas) {
  // A slab 40 wide: only the x-distance filter can keep it from being hit.
  CollisionMesh slab = TwoBoxes({-20, -30, -1.5f}, {20, 1, 3.5f}, {-20, -30, -1.5f}, {20, 1, 3.5f});
  groundMeshes[1] = &slab;
  struct Case {
    float segmentX;
    int kind;
    int airborne;
  } cases[] = {{15, 1, 1}, {-15, 1, 1}, {0, 0, 1}, {14.99f, 1, 0}, {-14.99f, 1, 0}};
  for (const Case& c : cases) {
    OnlySegment(0, c.segmentX, 0);
    gameWorld.segments[0].kind = c.kind;
    gameWorld.airborne = 0;
    gameWorld.verticalSpeed = -0.5f;
    Vec3 pos{0, 2, 0};
    ProbeGround(pos);
    EXPECT_EQ(gameWorld.airborne, c.airborne) << c.segmentX;
    EXPECT_EQ(pos.y, 2.0f);
    EXPECT_EQ(gameWorld.verticalSpeed, c.airborne ? -0.5f : 0.0f) << c.segmentX;
  }
}

struct WallCase {
  const char* name;
  float gap;  // distance from the position to the wall
  float moved;
  int result;
};

class WallProbeTest : public ProbeTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallProbeTest, KeepsTheWallOneReachAhead) {
  const WallCase& c = GetParam();
  OnlySegment(5, 10, 4);  // wall face at x 9, top at 5
  Vec3 pos{9 - c.gap, 2, 0};
  EXPECT_EQ(ProbeWall({1, 0, 0}, pos), c.result) << c.name;
  EXPECT_NEAR(pos.x, 9 - c.gap - c.moved, 1e-5f) << c.name;
  EXPECT_EQ(pos.y, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Distances, WallProbeTest,
                         ::testing::Values(WallCase{"0.4 ahead moves back 0.6", 0.4f, 0.6f, 1},
                                           WallCase{"touching moves back 1", 0.0f, 1.0f, 1},
                                           WallCase{"exactly 1 ahead stays", 1.0f, 0, 0},
                                           WallCase{"farther stays", 3.0f, 0, 0}));

TEST_F(ProbeTest, HeadRayFindsAWallAboveTheBody) {
  // A block that exists only at head height, x 9..11 and y 2.5..4.
  CollisionMesh overhang = TwoBoxes({-1, 2.5f, -1.5f}, {1, 4, 3.5f}, {-1, 2.5f, -1.5f}, {1, 4, 3.5f});
  groundMeshes[1] = &overhang;
  OnlySegment(5, 10, 0);
  Vec3 pos{8.5f, 1, 0};  // the body ray at 1 passes under, the head ray at 3 hits 0.5 ahead
  EXPECT_EQ(ProbeWall({1, 0, 0}, pos), 1);
  EXPECT_NEAR(pos.x, 8.0f, 1e-5f);
}

TEST_F(ProbeTest, BodyHitBeyondReachMeansNoHeadRay) {
  // Far body-high wall at local x 4, near head-high overhang at local x 0.5.
  CollisionMesh mesh = TwoBoxes({4, -30, -1.5f}, {5, 3, 3.5f}, {0.5f, 3.5f, -1.5f}, {1, 5, 3.5f});
  groundMeshes[1] = &mesh;
  OnlySegment(0, 0, 0);
  Vec3 pos{0, 2, 0};
  EXPECT_EQ(ProbeWall({1, 0, 0}, pos), 0);
  EXPECT_EQ(pos.x, 0.0f);
}

TEST_F(ProbeTest, WallResultIsOneIfAnySegmentMoved) {
  for (GroundSegment& s : gameWorld.segments) s.kind = 0;
  gameWorld.segments[2] = {10, 4, 1};  // wall face at 9, tested first
  gameWorld.segments[9] = {12, 4, 1};  // its face at 11 is out of reach once pushed back
  Vec3 pos{8.5f, 2, 0};
  EXPECT_EQ(ProbeWall({1, 0, 0}, pos), 1);
  EXPECT_NEAR(pos.x, 8.0f, 1e-5f);
}

TEST_F(ProbeTest, WallSearchRangeIsStrictlyUnderTen) {
  // A wall whose segment origin lies 9.6 beyond its face, so the face can be
  // near while the segment is at the edge of the search range.
  CollisionMesh far = TwoBoxes({-9.6f, -30, -1.5f}, {-8, 9, 3.5f}, {-9.6f, -30, -1.5f}, {-8, 9, 3.5f});
  groundMeshes[1] = &far;
  struct Case {
    float segmentX;
    int result;
  } cases[] = {{10.0f, 0}, {9.99f, 1}};
  for (const Case& c : cases) {
    OnlySegment(0, c.segmentX, 0);
    Vec3 pos{0, 2, 0};
    EXPECT_EQ(ProbeWall({1, 0, 0}, pos), c.result) << c.segmentX;
  }
}

}  // namespace
