// Geometry for the generated models: a triangle list with one material per
// face, built from a few low-poly primitives.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct V3 {
  float x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b);
V3 operator-(V3 a, V3 b);
V3 operator*(V3 a, float s);
V3 Cross(V3 a, V3 b);
V3 Normalised(V3 a);

struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
};

struct XMaterial {
  Rgba diffuse;
  float power = 8;
  Rgba specular{0, 0, 0, 1};
  Rgba emissive{0, 0, 0, 1};
  std::string texture;  // relative to the game folder; empty for none
};

// A material that still shows on faces turned from the light: the emissive
// term is a share of the diffuse colour.
XMaterial Lit(Rgba diffuse, float glow = 0.35f, std::string texture = {});

struct Vertex {
  V3 pos;
  V3 normal;
  float u = 0, v = 0;
};

struct Face {
  int a, b, c;
  int material;
};

class MeshBuilder {
 public:
  int AddMaterial(const XMaterial& m);
  int AddVertex(const Vertex& v);
  // Corners in clockwise order seen from the side the face shows.
  void AddTriangle(int a, int b, int c, int material);
  // A flat quad seen from its front: p0 bottom-left, p1 top-left, p2
  // top-right, p3 bottom-right. (u0, v0) is the top-left texel, v grows down.
  void AddQuad(V3 p0, V3 p1, V3 p2, V3 p3, int material, float u0 = 0, float v0 = 0,
               float u1 = 1, float v1 = 1);
  // The same, wound so that its front looks along outward.
  void AddQuadFacing(V3 p0, V3 p1, V3 p2, V3 p3, V3 outward, int material, float u0 = 0,
                     float v0 = 0, float u1 = 1, float v1 = 1);
  void AddTriangleFacing(V3 p0, V3 p1, V3 p2, V3 outward, int material);
  void AddBox(V3 lo, V3 hi, int material);
  // A ring-shaped tube section (cylinder or cone frustum) along +y from
  // base centre c, with caps.
  void AddFrustum(V3 c, float height, float r0, float r1, int segments, int material);
  void AddSphere(V3 c, V3 radii, int rings, int segments, int material);
  // A ring around the y axis at height y (a torus of square cross-section).
  void AddTorus(V3 c, float radius, float thickness, int segments, int material);
  // Turns every vertex added since mark about pivot: parts are built upright
  // and then tilted into place.
  int Mark() const { return static_cast<int>(vertices_.size()); }
  void RotateXFrom(int mark, float angle, V3 pivot);
  void RotateYFrom(int mark, float angle, V3 pivot);
  // Gives every vertex added since mark the normal n: a face lit as if it
  // faced another way.
  void SetNormalsFrom(int mark, V3 n);
  // Reflects the whole mesh in the x = 0 plane, keeping faces wound the way
  // they show: a left part becomes its exact right twin.
  void MirrorX();

  const std::vector<XMaterial>& materials() const { return materials_; }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<Face>& faces() const { return faces_; }
  bool textured() const;

 private:
  std::vector<XMaterial> materials_;
  std::vector<Vertex> vertices_;
  std::vector<Face> faces_;
};

}  // namespace assetgen
