/*
 * Fires rays at the MakeGroundBlock mesh and checks whether IntersectMesh reports a hit and the
 * nearest distance along the ray. The cases include rays starting inside, the block lying behind
 * the origin, and a ray grazing an edge, which counts as a hit.
 */
#include <gtest/gtest.h>

#include "core/ray_mesh.h"
#include "support/ground_block.h"

namespace {

struct RayCase {
  const char* name;
  Vec3 origin, direction;
  bool hit;
  float distance;
};

// The block: x -1..1, top at y 1, z -1.5..3.5, bottom at -30.
const RayCase kRayCases[] = {
    {"down onto the top face", {0, 2, 0}, {0, -1, 0}, true, 1},
    {"down from far above", {0.5f, 11, 1}, {0, -1, 0}, true, 10},
    {"from inside hits the bottom", {0, 0, 0}, {0, -1, 0}, true, 30},
    {"behind the origin does not count", {0, -31, 0}, {0, -1, 0}, false, 0},
    {"beside the block misses", {1.5f, 2, 0}, {0, -1, 0}, false, 0},
    {"sideways into the wall", {-3, 0, 0}, {1, 0, 0}, true, 2},
    {"sideways above the top misses", {-3, 1.5f, 0}, {1, 0, 0}, false, 0},
    {"back face counts from inside", {0.5f, 0, 0}, {1, 0, 0}, true, 0.5f},
    {"grazing the top edge", {-3, 1, 0}, {1, 0, 0}, true, 2},
};

// Each entry of kRayCases becomes its own named test case.
class RayMeshTest : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayMeshTest, NearestHitAlongTheRay) {
  const RayCase& c = GetParam();
  CollisionMesh block = MakeGroundBlock();
  // d starts at -1 and is only compared when the case expects a hit.
  float d = -1;
  ASSERT_EQ(IntersectMesh(block, c.origin, c.direction, &d), c.hit) << c.name;
  if (c.hit) {
    EXPECT_FLOAT_EQ(d, c.distance) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RayMeshTest, ::testing::ValuesIn(kRayCases));

TEST(RayMesh, OneUnitAboveAFlatFaceIsExactlyOne) {
  // The ground probe snaps on "at most 1.001": the standing distance must not
  // wobble by rounding, wherever on the face the ray lands.
  CollisionMesh block = MakeGroundBlock();
  // Samples a grid over the top face and checks for exact equality, not nearness, at every sample.
  for (float x = -0.95f; x < 1; x += 0.1f)
    for (float z = -1.4f; z < 3.5f; z += 0.37f) {
      float d = 0;
      ASSERT_TRUE(IntersectMesh(block, {x, 2, z}, {0, -1, 0}, &d));
      EXPECT_EQ(d, 1.0f) << x << "," << z;
    }
}

// A mesh made from an empty list has nothing to hit, whatever the ray.
TEST(RayMesh, EmptyMeshNeverHits) {
  CollisionMesh empty = MakeCollisionMesh({});
  float d = 0;
  EXPECT_FALSE(IntersectMesh(empty, {0, 0, 0}, {0, -1, 0}, &d));
}

}  // namespace
