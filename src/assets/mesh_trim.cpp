/*
 * Rebuilds a mesh's index list without the triangles that lie wholly under a floor plane sloping
 * along z, giving each subset a new range in the shorter list.
 */
#include "assets/mesh_trim.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

bool Below(const MeshVertex& v, const FloorPlane& floor) {
  // Strictly below: with y0 = 0 and slope 0.5, a corner at z = 2 is below only when y < 1.
  return v.position.y < floor.y0 + floor.slope * v.position.z;
}

bool TriangleBelow(const MeshData& mesh, const uint32_t* corners, const FloorPlane& floor) {
  for (int i = 0; i < 3; ++i)
    if (corners[i] >= mesh.vertices.size() || !Below(mesh.vertices[corners[i]], floor)) return false;
  return true;
}

}  // namespace

void DropTrianglesBelow(MeshData& mesh, const FloorPlane& floor) {
  std::vector<uint32_t> kept;
  kept.reserve(mesh.indices.size());
  for (MeshSubset& subset : mesh.subsets) {
    const size_t first = kept.size();
    // The end is clamped to the index count, and a trailing one or two indices that do not make a
    // whole triangle are dropped.
    const size_t end = std::min<size_t>(subset.firstIndex + size_t{subset.indexCount}, mesh.indices.size());
    for (size_t i = subset.firstIndex; i + 3 <= end; i += 3) {
      const uint32_t* corners = &mesh.indices[i];
      if (!TriangleBelow(mesh, corners, floor)) kept.insert(kept.end(), corners, corners + 3);
    }
    subset.firstIndex = static_cast<uint32_t>(first);
    subset.indexCount = static_cast<uint32_t>(kept.size() - first);
  }
  mesh.indices = std::move(kept);
}
