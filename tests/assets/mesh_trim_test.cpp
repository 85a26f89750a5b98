// Leaving out the triangles below a fixed view's floor: only triangles
// wholly below go, and every subset still names exactly its own triangles.
#include "assets/mesh_trim.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

MeshVertex At(float y, float z) {
  MeshVertex v;
  v.position = {0, y, z};
  return v;
}

// The floor y < -2 - 0.5 z: -2 at z 0, -4 at z 4.
constexpr FloorPlane kFloor = {-2, -0.5f};

TEST(MeshTrim, DropsOnlyTrianglesWhollyBelowTheFloor) {
  struct Case {
    const char* what;
    MeshVertex corners[3];
    bool kept;
  };
  const Case cases[] = {
      {"wholly below", {At(-3, 0), At(-5, 0), At(-9, 0)}, false},
      {"one corner above", {At(-3, 0), At(-5, 0), At(-1, 0)}, true},
      {"one corner exactly on the floor", {At(-3, 0), At(-5, 0), At(-2, 0)}, true},
      {"wholly above", {At(0, 0), At(1, 0), At(2, 0)}, true},
      // -3 is below the floor at z 0 but above it at z 4, where it lies at -4.
      {"below near, above far", {At(-3, 0), At(-5, 0), At(-3, 4)}, true},
      {"wholly below, far", {At(-4.5f, 4), At(-5, 4), At(-9, 2)}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeshData mesh;
    mesh.vertices.assign(std::begin(c.corners), std::end(c.corners));
    mesh.indices = {0, 1, 2};
    mesh.subsets = {{0, 3}};
    DropTrianglesBelow(mesh, kFloor);
    EXPECT_EQ(mesh.indices.size(), c.kept ? 3u : 0u);
    EXPECT_EQ(mesh.subsets[0].firstIndex, 0u);
    EXPECT_EQ(mesh.subsets[0].indexCount, mesh.indices.size());
    EXPECT_EQ(mesh.vertices.size(), 3u) << "the vertices stay";
  }
}

TEST(MeshTrim, EachSubsetKeepsItsOwnTrianglesInOrder) {
  MeshData mesh;
  mesh.vertices = {At(0, 0), At(1, 0), At(2, 0), At(-5, 0), At(-6, 0), At(-7, 0)};
  const std::vector<uint32_t> up = {0, 1, 2}, down = {3, 4, 5}, mixed = {0, 4, 5};
  // Subset 0: up, down, mixed; subset 1: down only; subset 2: down, up.
  for (const auto* t : {&up, &down, &mixed, &down, &down, &up})
    mesh.indices.insert(mesh.indices.end(), t->begin(), t->end());
  mesh.subsets = {{0, 9}, {9, 3}, {12, 6}};
  DropTrianglesBelow(mesh, kFloor);

  std::vector<uint32_t> expected = up;
  expected.insert(expected.end(), mixed.begin(), mixed.end());
  expected.insert(expected.end(), up.begin(), up.end());
  EXPECT_EQ(mesh.indices, expected);
  ASSERT_EQ(mesh.subsets.size(), 3u);
  EXPECT_EQ(mesh.subsets[0].firstIndex, 0u);
  EXPECT_EQ(mesh.subsets[0].indexCount, 6u);
  EXPECT_EQ(mesh.subsets[1].firstIndex, 6u);
  EXPECT_EQ(mesh.subsets[1].indexCount, 0u);
  EXPECT_EQ(mesh.subsets[2].firstIndex, 6u);
  EXPECT_EQ(mesh.subsets[2].indexCount, 3u);
}

TEST(MeshTrim, IndicesPastTheVerticesOrTheListAreLeftAlone) {
  MeshData mesh;
  mesh.vertices = {At(-5, 0), At(-6, 0), At(-7, 0)};
  mesh.indices = {0, 1, 9, 0, 1, 2};
  // The second subset claims more than the list holds.
  mesh.subsets = {{0, 3}, {3, 30}};
  DropTrianglesBelow(mesh, kFloor);
  EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 9}));
  EXPECT_EQ(mesh.subsets[1].firstIndex, 3u);
  EXPECT_EQ(mesh.subsets[1].indexCount, 0u);
}

}  // namespace
