/*
 * Implements the mesh builder the generated models are made with. Materials, vertices and faces
 * collect in three lists. Each shape helper appends vertices and then triangles that index them,
 * each tagged with a material index from AddMaterial. Quads get their own four vertices, so each
 * flat face keeps its own normal, while the sphere shares one vertex grid. The rotate and normal
 * helpers change every vertex from a mark to the end, so a part added after taking Mark() can be
 * moved on its own.
 */
#include "mesh_builder.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace assetgen {

V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A zero vector has no direction, so it yields up (0, 1, 0) instead of dividing by zero.
V3 Normalised(V3 a) {
  const float len = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return len > 0 ? a * (1.0f / len) : V3{0, 1, 0};
}

// White with glow 0.4 gives emissive (0.4, 0.4, 0.4, 1).
XMaterial Lit(Rgba diffuse, float glow, std::string texture) {
  XMaterial m;
  m.diffuse = diffuse;
  m.emissive = {diffuse.r * glow, diffuse.g * glow, diffuse.b * glow, 1};
  m.texture = std::move(texture);
  return m;
}

int MeshBuilder::AddMaterial(const XMaterial& m) {
  materials_.push_back(m);
  return static_cast<int>(materials_.size()) - 1;
}

int MeshBuilder::AddVertex(const Vertex& v) {
  vertices_.push_back(v);
  return static_cast<int>(vertices_.size()) - 1;
}

void MeshBuilder::AddTriangle(int a, int b, int c, int material) {
  faces_.push_back({a, b, c, material});
}

// p0 gets (u0, v1), p1 (u0, v0), p2 (u1, v0) and p3 (u1, v1). Given bottom-left, top-left,
// top-right and bottom-right, the texture stands upright with v0 at the top. The two triangles
// share the p0 to p2 diagonal.
void MeshBuilder::AddQuad(V3 p0, V3 p1, V3 p2, V3 p3, int material, float u0, float v0, float u1,
                          float v1) {
  const V3 n = Normalised(Cross(p1 - p0, p2 - p0));
  const int a = AddVertex({p0, n, u0, v1});
  const int b = AddVertex({p1, n, u0, v0});
  const int c = AddVertex({p2, n, u1, v0});
  const int d = AddVertex({p3, n, u1, v1});
  AddTriangle(a, b, c, material);
  AddTriangle(a, c, d, material);
}

// Corner order makes each cross product point outward. For the front, the edges (0, dy, 0) and
// (dx, dy, 0) cross to (0, 0, -dx*dy), which is -z for positive sizes.
void MeshBuilder::AddBox(V3 lo, V3 hi, int material) {
  const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
  AddQuad({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, material);  // front (-z)
  AddQuad({x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, material);  // back
  AddQuad({x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, material);  // top
  AddQuad({x0, y0, z1}, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, material);  // bottom
  AddQuad({x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, material);  // left
  AddQuad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, material);  // right
}

namespace {
// Angle 0 points along +x and pi/2 along +z.
V3 OnRing(V3 c, float r, float angle, float y) {
  return {c.x + r * std::cos(angle), c.y + y, c.z + r * std::sin(angle)};
}
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
}  // namespace

// On a disagreeing winding, the corners are reversed and u0/u1 swapped, so p3 still gets (u1, v1)
// and p0 gets (u0, v1). A perpendicular result (0) keeps the given order.
void MeshBuilder::AddQuadFacing(V3 p0, V3 p1, V3 p2, V3 p3, V3 outward, int material, float u0,
                                float v0, float u1, float v1) {
  if (Dot(Cross(p1 - p0, p2 - p0), outward) >= 0) {
    AddQuad(p0, p1, p2, p3, material, u0, v0, u1, v1);
  } else {
    AddQuad(p3, p2, p1, p0, material, u1, v0, u0, v1);
  }
}

// The normal is the given outward direction, not the face's own. The texture coordinates are
// fixed.
void MeshBuilder::AddTriangleFacing(V3 p0, V3 p1, V3 p2, V3 outward, int material) {
  const V3 n = Normalised(outward);
  const bool keep = Dot(Cross(p1 - p0, p2 - p0), outward) >= 0;
  const int a = AddVertex({p0, n, 0.5f, 0.5f});
  const int b = AddVertex({keep ? p1 : p2, n, 0, 0});
  const int c = AddVertex({keep ? p2 : p1, n, 1, 0});
  AddTriangle(a, b, c, material);
}

// Each slice's side quad faces out through its mid-angle; with 8 segments, slice 0 spans 0..pi/4
// and faces pi/8. A cap triangle is added only for a nonzero radius, so r1 = 0 gives a pointed
// top.
void MeshBuilder::AddFrustum(V3 c, float height, float r0, float r1, int segments, int material) {
  const float step = 2 * std::numbers::pi_v<float> / static_cast<float>(segments);
  const V3 top = c + V3{0, height, 0};
  for (int i = 0; i < segments; ++i) {
    const float a0 = step * static_cast<float>(i), a1 = a0 + step, mid = a0 + step / 2;
    const float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
    AddQuadFacing(OnRing(c, r0, a0, 0), OnRing(c, r1, a0, height), OnRing(c, r1, a1, height),
                  OnRing(c, r0, a1, 0), OnRing({}, 1, mid, 0), material, u0, 0, u1, 1);
    if (r1 > 0) {
      AddTriangleFacing(top, OnRing(c, r1, a0, height), OnRing(c, r1, a1, height), {0, 1, 0},
                        material);
    }
    if (r0 > 0) {
      AddTriangleFacing(c, OnRing(c, r0, a0, 0), OnRing(c, r0, a1, 0), {0, -1, 0}, material);
    }
  }
}

// Builds (rings+1) x (segments+1) vertices. The seam column repeats azimuth 0 with u = 1. Dividing
// the normal by radii keeps it perpendicular to a stretched sphere.
void MeshBuilder::AddSphere(V3 c, V3 radii, int rings, int segments, int material) {
  const float pi = std::numbers::pi_v<float>;
  const int first = Mark();
  for (int r = 0; r <= rings; ++r) {
    const float polar = pi * static_cast<float>(r) / rings;  // 0 at the top
    for (int s = 0; s <= segments; ++s) {
      const float azimuth = 2 * pi * static_cast<float>(s) / segments;
      const V3 unit{std::sin(polar) * std::cos(azimuth), std::cos(polar),
                    std::sin(polar) * std::sin(azimuth)};
      const V3 pos = c + V3{unit.x * radii.x, unit.y * radii.y, unit.z * radii.z};
      const V3 n = Normalised({unit.x / radii.x, unit.y / radii.y, unit.z / radii.z});
      AddVertex({pos, n, static_cast<float>(s) / segments, static_cast<float>(r) / rings});
    }
  }
  const int row = segments + 1;
  // With segments 4 a row holds 5 vertices, so cell r = 1, s = 2 uses a = first+7, b = first+8, d
  // = first+12 and e = first+13.
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const int a = first + r * row + s, b = a + 1, d = a + row, e = d + 1;
      AddTriangle(a, b, e, material);
      AddTriangle(a, e, d, material);
    }
  }
}

// Builds a square cross-section: radius 1 and thickness 0.2 give inner radius 0.9, outer radius
// 1.1, and y from -0.1 to 0.1.
void MeshBuilder::AddTorus(V3 c, float radius, float thickness, int segments, int material) {
  const float step = 2 * std::numbers::pi_v<float> / static_cast<float>(segments);
  const float ri = radius - thickness / 2, ro = radius + thickness / 2, h = thickness / 2;
  for (int i = 0; i < segments; ++i) {
    const float a0 = step * static_cast<float>(i), a1 = a0 + step;
    const V3 out = OnRing({}, 1, a0 + step / 2, 0);
    AddQuadFacing(OnRing(c, ro, a0, -h), OnRing(c, ro, a0, h), OnRing(c, ro, a1, h),
                  OnRing(c, ro, a1, -h), out, material);
    AddQuadFacing(OnRing(c, ri, a0, -h), OnRing(c, ri, a0, h), OnRing(c, ri, a1, h),
                  OnRing(c, ri, a1, -h), out * -1, material);
    AddQuadFacing(OnRing(c, ri, a0, h), OnRing(c, ro, a0, h), OnRing(c, ro, a1, h),
                  OnRing(c, ri, a1, h), {0, 1, 0}, material);
    AddQuadFacing(OnRing(c, ri, a0, -h), OnRing(c, ro, a0, -h), OnRing(c, ro, a1, -h),
                  OnRing(c, ri, a1, -h), {0, -1, 0}, material);
  }
}

// Rotates about pivot around x; normals turn without the pivot. Angle pi/2 maps +y to +z.
void MeshBuilder::RotateXFrom(int mark, float angle, V3 pivot) {
  const float c = std::cos(angle), s = std::sin(angle);
  for (size_t i = static_cast<size_t>(mark); i < vertices_.size(); ++i) {
    Vertex& v = vertices_[i];
    const V3 p = v.pos - pivot;
    v.pos = pivot + V3{p.x, p.y * c - p.z * s, p.y * s + p.z * c};
    v.normal = {v.normal.x, v.normal.y * c - v.normal.z * s, v.normal.y * s + v.normal.z * c};
  }
}

// Angle pi/2 maps +x to (0, 0, -1).
void MeshBuilder::RotateYFrom(int mark, float angle, V3 pivot) {
  const float c = std::cos(angle), s = std::sin(angle);
  for (size_t i = static_cast<size_t>(mark); i < vertices_.size(); ++i) {
    Vertex& v = vertices_[i];
    const V3 p = v.pos - pivot;
    v.pos = pivot + V3{p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
    v.normal = {v.normal.x * c + v.normal.z * s, v.normal.y, -v.normal.x * s + v.normal.z * c};
  }
}

void MeshBuilder::SetNormalsFrom(int mark, V3 n) {
  for (size_t i = static_cast<size_t>(mark); i < vertices_.size(); ++i) vertices_[i].normal = n;
}

// An empty material list gives false.
bool MeshBuilder::textured() const {
  for (const auto& m : materials_) {
    if (!m.texture.empty()) return true;
  }
  return false;
}

// Mirroring flips handedness, so swapping b and c restores the winding against the flipped
// normals. It applies to the whole mesh.
void MeshBuilder::MirrorX() {
  for (Vertex& v : vertices_) {
    v.pos.x = -v.pos.x;
    v.normal.x = -v.normal.x;
  }
  for (Face& f : faces_) std::swap(f.b, f.c);
}

}  // namespace assetgen
