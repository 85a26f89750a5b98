#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "models.h"
#include "textures.h"

namespace assetgen {
namespace {

// Ground block extents: the game stands the snowman 1 unit above the top and
// takes a higher block's side as a wall at any height, so blocks run deep.
constexpr float kLeft = -1, kRight = 1, kTop = 1, kBottom = -30, kNear = -1.5f, kFar = 3.5f;

// Seams. The game draws without culling into a 16-bit depth buffer, so a face
// hidden behind the front or the top, but meeting it along an edge, is as
// near as that face for a hair beside the edge; whichever is drawn later
// wins there, and a dark side shows as a one-pixel line along a block's
// front edges or on its top, where neighbours meet. So:
//  - the sides start a little behind the front, never at its depth, and a
//    narrow flange at that depth, facing the camera like the front, closes
//    the slit for the corner of a side that is seen;
//  - the uppermost strip of every face under the top but the front carries
//    the top's look (its texture, lit as if facing up), so that a tie with a
//    top, this block's or a neighbour's of the same height, shows the top's
//    colour.
// The probes cast at z = 0, where the sides and the top stand where they
// always did.
constexpr float kSideSetBack = 0.02f;
constexpr float kCapHeight = 0.03f;
constexpr float kSideNear = kNear + kSideSetBack;

struct GroundMaterials {
  int top, edge, body;
};

// A vertical face from a to b, reaching from `top` down to the bottom, in
// 2-unit tiles counted from the block's top: the first tile shows the
// surface's lip, the rest repeat the plain body. The last, shorter tile, far
// below anything the camera shows, squeezes a whole body tile, so that every
// body face maps the full texture and its edges meet only the texture's own
// repeat.
void AddWall(MeshBuilder& m, V3 a, V3 b, float top, const GroundMaterials& mats) {
  const V3 outward = Normalised(Cross(V3{0, 1, 0}, b - a));
  for (float y = kTop; y > kBottom; y -= 2) {
    const float upper = std::min(y, top), lower = std::max(y - 2, kBottom);
    const bool edge = y == kTop;
    m.AddQuadFacing({a.x, lower, a.z}, {a.x, upper, a.z}, {b.x, upper, b.z}, {b.x, lower, b.z}, outward,
                    edge ? mats.edge : mats.body, 0, 0, 1, edge ? kGroundEdgeMappedV : 1);
  }
}

// The strip of a side just under the top edge, from a to b, in the top's look.
void AddCap(MeshBuilder& m, V3 a, V3 b, int material) {
  const V3 outward = Normalised(Cross(V3{0, 1, 0}, b - a));
  const float lower = kTop - kCapHeight;
  const int mark = m.Mark();
  m.AddQuadFacing({a.x, lower, a.z}, {a.x, kTop, a.z}, {b.x, kTop, b.z}, {b.x, lower, b.z}, outward, material);
  m.SetNormalsFrom(mark, {0, 1, 0});
}

// A side that may hide behind the front or a top: set back from the front,
// capped with the top's look.
void AddHiddenSide(MeshBuilder& m, V3 a, V3 b, const GroundMaterials& mats) {
  AddCap(m, a, b, mats.top);
  AddWall(m, a, b, kTop - kCapHeight, mats);
}

MeshBuilder Ground(int theme) {
  MeshBuilder m;
  const auto material = [&](GroundPart part) {
    return m.AddMaterial(Lit({1, 1, 1, 1}, 0.38f, StageTexture(GroundTexture(theme, part))));
  };
  // Subsets draw in material order: the top before the faces below it.
  const GroundMaterials mats{material(GroundPart::Top), material(GroundPart::Edge),
                             material(GroundPart::Body)};
  m.AddQuad({kLeft, kTop, kNear}, {kLeft, kTop, kFar}, {kRight, kTop, kFar}, {kRight, kTop, kNear},
            mats.top);
  AddWall(m, {kLeft, 0, kNear}, {kRight, 0, kNear}, kTop, mats);  // front, facing the camera
  AddHiddenSide(m, {kRight - kSideSetBack, 0, kSideNear}, {kRight, 0, kSideNear}, mats);  // flanges
  AddHiddenSide(m, {kLeft, 0, kSideNear}, {kLeft + kSideSetBack, 0, kSideNear}, mats);
  AddHiddenSide(m, {kRight, 0, kSideNear}, {kRight, 0, kFar}, mats);  // right
  AddHiddenSide(m, {kRight, 0, kFar}, {kLeft, 0, kFar}, mats);        // back
  AddHiddenSide(m, {kLeft, 0, kFar}, {kLeft, 0, kSideNear}, mats);    // left: the wall the snowman runs into
  m.AddQuad({kLeft, kBottom, kFar}, {kLeft, kBottom, kNear}, {kRight, kBottom, kNear},
            {kRight, kBottom, kFar}, mats.body);
  return m;
}

struct TulipLook {
  Rgba petal;
  float stem;  // stem length; the flower adds about 0.42
};

MeshBuilder Tulip(const TulipLook& look) {
  MeshBuilder m;
  const int green = m.AddMaterial(Lit({0.3f, 0.72f, 0.25f, 1}, 0.4f));
  const int petal = m.AddMaterial(Lit(look.petal, 0.42f));
  AddStick(m, {0, 0, 0}, {0, look.stem, 0}, 0.035f, 5, green);
  for (float side : {-1.0f, 1.0f}) {  // two leaves from the base
    const V3 base{0, 0.02f, 0}, tip{side * 0.28f, look.stem * 0.55f, -0.05f};
    const V3 mid = (base + tip) * 0.5f, across{0.05f, -side * 0.04f, 0};
    m.AddQuadFacing(base, mid - across, tip, mid + across, {0, 0.4f, -1}, green);
  }
  m.AddFrustum({0, look.stem, 0}, 0.3f, 0.1f, 0.19f, 6, petal);
  const float step = 2 * std::numbers::pi_v<float> / 3;
  for (int i = 0; i < 3; ++i) {  // pointed petal tips
    const float a = step * static_cast<float>(i) + 0.5f;
    m.AddFrustum({0.12f * std::cos(a), look.stem + 0.3f, 0.12f * std::sin(a)}, 0.12f, 0.075f, 0.0f, 4, petal);
  }
  return m;
}

// Three upright cards through the trunk, crossed, carry the cut-out crown.
// Their normals lean towards the camera and the light so that every card
// reads evenly lit from any angle.
void AddCrown(MeshBuilder& m, float bottom, float top, float halfWidth, int material) {
  const V3 normal = Normalised({0, 0.6f, -0.8f});
  for (int i = 0; i < 3; ++i) {
    const float a = std::numbers::pi_v<float> * static_cast<float>(i) / 3 + 0.3f;
    const V3 d{std::cos(a) * halfWidth, 0, std::sin(a) * halfWidth};
    const int p0 = m.AddVertex({{-d.x, bottom, -d.z}, normal, 0, 1});
    const int p1 = m.AddVertex({{-d.x, top, -d.z}, normal, 0, 0});
    const int p2 = m.AddVertex({{d.x, top, d.z}, normal, 1, 0});
    const int p3 = m.AddVertex({{d.x, bottom, d.z}, normal, 1, 1});
    m.AddTriangle(p0, p1, p2, material);
    m.AddTriangle(p0, p2, p3, material);
  }
}

MeshBuilder LeafyTree() {
  MeshBuilder m;
  const int bark = m.AddMaterial(Lit({0.5f, 0.32f, 0.2f, 1}, 0.4f));
  const int leaves = m.AddMaterial(Lit({1, 1, 1, 1}, 0.4f, StageTexture(kLeavesTexture)));
  m.AddFrustum({0, 0, 0}, 2.4f, 0.2f, 0.12f, 7, bark);
  AddCrown(m, 1.3f, 4.3f, 1.5f, leaves);
  return m;
}

MeshBuilder SnowyTree() {
  MeshBuilder m;
  const int bark = m.AddMaterial(Lit({0.42f, 0.28f, 0.2f, 1}, 0.4f));
  const int fir = m.AddMaterial(Lit({1, 1, 1, 1}, 0.42f, StageTexture(kSnowyFirTexture)));
  m.AddFrustum({0, 0, 0}, 1.2f, 0.18f, 0.14f, 7, bark);
  AddCrown(m, 0.6f, 4.6f, 2.0f, fir);
  return m;
}

// Two posts and a panel whose front shows the controls; the posts reach one
// unit below the origin to stand on the ground. The panel is as large as
// the start of the course allows: it stands right of the snowman and below
// the prompt, and its texture is twice as wide as tall.
MeshBuilder Board() {
  MeshBuilder m;
  const int wood = m.AddMaterial(Lit({0.5f, 0.32f, 0.18f, 1}, 0.4f));
  const int face = m.AddMaterial(Lit({1, 1, 1, 1}, 0.4f, StageTexture(kBoardTexture)));
  for (float x : {-1.7f, 1.7f}) m.AddBox({x - 0.1f, -1, -0.02f}, {x + 0.1f, 0.6f, 0.14f}, wood);
  const float x0 = -2.6f, x1 = 2.6f, y0 = 0.3f, y1 = 2.9f, z0 = -0.08f, z1 = 0.08f;
  m.AddQuad({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, face);
  m.AddQuad({x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, wood);
  m.AddQuad({x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, wood);
  m.AddQuad({x0, y0, z1}, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, wood);
  m.AddQuad({x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, wood);
  m.AddQuad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, wood);
  return m;
}

}  // namespace

std::vector<GeneratedModel> StageModels() {
  std::vector<GeneratedModel> out;
  out.push_back({ModelId::Tulip1, Tulip({{0.95f, 0.18f, 0.22f, 1}, 0.62f})});
  out.push_back({ModelId::Tulip2, Tulip({{1.0f, 0.85f, 0.15f, 1}, 0.78f})});
  out.push_back({ModelId::Tulip3, Tulip({{1.0f, 0.5f, 0.75f, 1}, 0.95f})});
  out.push_back({ModelId::Tree, LeafyTree()});
  out.push_back({ModelId::Tree2, SnowyTree()});
  out.push_back({ModelId::Board, Board()});
  for (int t = 0; t < 4; ++t) out.push_back({GroundModel(t + 1), Ground(t)});
  return out;
}

}  // namespace assetgen
