#include "assets/layer_cover.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr float kTolerance = 1e-4f;

// The first row from which every row down to the last is wholly opaque; the
// height when the last row is not.
int FirstOpaqueRowToBottom(const ImageData& image) {
  const size_t rowBytes = static_cast<size_t>(image.width) * 4;
  int row = image.height;
  for (; row > 0; --row) {
    const uint8_t* texels = image.rgba.data() + static_cast<size_t>(row - 1) * rowBytes;
    for (size_t alpha = 3; alpha < rowBytes; alpha += 4)
      if (texels[alpha] != 255) return row;
  }
  return row;
}

// Model height as a linear function of the texture's v.
struct HeightOfV {
  float v0 = 0, y0 = 0, slope = 0;
  float At(float v) const { return y0 + (v - v0) * slope; }
};

bool Near(float a, float b, float tolerance) { return std::abs(a - b) <= tolerance; }

// False when the mesh is not flat at one z or its v does not follow its
// height downwards; *vMax is the largest v it reaches.
bool ReadHeightOfV(const MeshData& mesh, HeightOfV* height, float* vMax) {
  if (mesh.vertices.empty()) return false;
  const auto byV = [](const MeshVertex& a, const MeshVertex& b) { return a.v < b.v; };
  const auto [lo, hi] = std::minmax_element(mesh.vertices.begin(), mesh.vertices.end(), byV);
  if (!(hi->v - lo->v > kTolerance)) return false;
  const HeightOfV map{lo->v, lo->position.y, (hi->position.y - lo->position.y) / (hi->v - lo->v)};
  if (!(map.slope < 0)) return false;
  const float z = mesh.vertices.front().position.z;
  const float heightTolerance = kTolerance * (1 + std::abs(map.slope));
  for (const MeshVertex& vertex : mesh.vertices) {
    if (!Near(vertex.position.z, z, kTolerance)) return false;
    if (!Near(map.At(vertex.v), vertex.position.y, heightTolerance)) return false;
  }
  *height = map;
  *vMax = hi->v;
  return true;
}

struct Point {
  float x, y;
};

// One step of clipping a convex polygon: keeps the side where
// side * (coordinate - bound) >= 0. A convex n-gon comes out with at most n + 1
// corners.
int ClipPolygon(const Point* in, int count, Point* out, float Point::*axis, float bound,
                float side) {
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    const Point& a = in[i];
    const Point& b = in[(i + 1) % count];
    const float da = side * (a.*axis - bound), db = side * (b.*axis - bound);
    if (da >= 0) out[kept++] = a;
    if ((da < 0) != (db < 0)) {
      const float t = da / (da - db);
      out[kept++] = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    }
  }
  return kept;
}

// The area of the triangle's part inside x -1..1, y bottom..top.
float AreaInBand(const Triangle& triangle, float bottom, float top) {
  Point a[8] = {
      {triangle.a.x, triangle.a.y}, {triangle.b.x, triangle.b.y}, {triangle.c.x, triangle.c.y}};
  Point b[8];
  int n = ClipPolygon(a, 3, b, &Point::x, -1, 1);
  n = ClipPolygon(b, n, a, &Point::x, 1, -1);
  n = ClipPolygon(a, n, b, &Point::y, bottom, 1);
  n = ClipPolygon(b, n, a, &Point::y, top, -1);
  float twice = 0;
  for (int i = 0; i < n; ++i) {
    const Point& p = a[i];
    const Point& q = a[(i + 1) % n];
    twice += p.x * q.y - q.x * p.y;
  }
  return std::abs(twice) / 2;
}

// Whether the triangles fill the band across the model's width. The layers'
// triangles never overlap, so their areas add up.
bool FillsBand(const std::vector<Triangle>& triangles, float bottom, float top) {
  float area = 0;
  for (const Triangle& triangle : triangles) area += AreaInBand(triangle, bottom, top);
  return area >= 2 * (top - bottom) * (1 - 1e-3f);
}

}  // namespace

LayerCover CoverOf(const ModelFile& file, const ImageData& texture) {
  if (file.mesh.subsets.size() != 1 || texture.width <= 0 || texture.height <= 0) return {};
  if (texture.rgba.size() !=
      static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4)
    return {};
  const int row = FirstOpaqueRowToBottom(texture);
  if (row >= texture.height) return {};
  HeightOfV height;
  float vMax = 0;
  if (!ReadHeightOfV(file.mesh, &height, &vMax)) return {};
  // A bilinear read at v blends the rows around v * rows - 0.5 (the layers
  // read their first level only): from the middle of the first opaque row on
  // it reads opaque rows alone, until the last half row, where it wraps to
  // the top one.
  const float rows = static_cast<float>(texture.height);
  const float top = height.At((static_cast<float>(row) + 0.5f) / rows);
  const float bottom = height.At(std::min(vMax, 1 - 0.5f / rows));
  if (!(top > bottom) || !FillsBand(file.triangles, bottom, top)) return {};
  return {true, top, bottom};
}
