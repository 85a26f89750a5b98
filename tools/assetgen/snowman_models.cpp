#include <cmath>
#include <numbers>

#include "models.h"

namespace assetgen {

void AddStick(MeshBuilder& m, V3 from, V3 to, float radius, int sides, int material) {
  const V3 axis = Normalised(to - from);
  const V3 helper = std::abs(axis.y) < 0.9f ? V3{0, 1, 0} : V3{1, 0, 0};
  const V3 u = Normalised(Cross(axis, helper)), w = Cross(axis, u);
  const float step = 2 * std::numbers::pi_v<float> / static_cast<float>(sides);
  const auto ring = [&](V3 c, float a) { return c + (u * std::cos(a) + w * std::sin(a)) * radius; };
  for (int i = 0; i < sides; ++i) {
    const float a0 = step * static_cast<float>(i), a1 = a0 + step;
    const V3 out = u * std::cos(a0 + step / 2) + w * std::sin(a0 + step / 2);
    m.AddQuadFacing(ring(from, a0), ring(to, a0), ring(to, a1), ring(from, a1), out, material);
    m.AddTriangleFacing(to, ring(to, a0), ring(to, a1), axis, material);
    m.AddTriangleFacing(from, ring(from, a0), ring(from, a1), axis * -1, material);
  }
}

namespace {

constexpr Rgba kSnow{0.95f, 0.97f, 1.0f, 1};
constexpr Rgba kCoal{0.12f, 0.12f, 0.15f, 1};
constexpr Rgba kWool{0.92f, 0.2f, 0.2f, 1};
constexpr float kHeadY = 1.4f, kHeadR = 0.62f;

// A point on the head's surface seen from the front (-z).
V3 OnFace(float x, float y) {
  const float dy = y - kHeadY;
  return {x, y, -std::sqrt(kHeadR * kHeadR - x * x - dy * dy)};
}

MeshBuilder Body() {
  MeshBuilder m;
  const int snow = m.AddMaterial(Lit(kSnow, 0.42f));
  const int coal = m.AddMaterial(Lit(kCoal, 0.5f));
  m.AddSphere({0, -0.1f, 0}, {0.9f, 0.9f, 0.9f}, 10, 16, snow);  // bottom at y = -1
  m.AddSphere({0, kHeadY, 0}, {kHeadR, kHeadR, kHeadR}, 8, 14, snow);
  for (float x : {-0.22f, 0.22f}) m.AddSphere(OnFace(x, 1.58f), {0.075f, 0.075f, 0.05f}, 4, 6, coal);
  for (float x : {-0.24f, -0.12f, 0.0f, 0.12f, 0.24f}) {
    m.AddSphere(OnFace(x, 1.17f + x * x * 1.5f), {0.045f, 0.045f, 0.04f}, 3, 5, coal);
  }
  for (float y : {0.4f, 0.05f, -0.3f}) {
    const float dy = y + 0.1f;
    m.AddSphere({0, y, -std::sqrt(0.81f - dy * dy)}, {0.07f, 0.07f, 0.05f}, 4, 6, coal);
  }
  return m;
}

// The camera sees the snowman from its side, along the body's x axis, so a
// hand held out sideways sits end-on in front of the belly. The twig instead
// leaves the body's flank and reaches forward (-z, the running direction)
// and a little up, holding the mitten clear of the body's outline.
// Built as the left hand, whose body lies towards +x; the right one is its
// mirror image.
constexpr V3 kShoulder{0.45f, 0.4f, 0};    // inside the body's flank
constexpr V3 kWrist{0.17f, 0.82f, -0.98f};
constexpr V3 kMitten{0.15f, 0.9f, -1.12f};

MeshBuilder Hand(bool right) {
  MeshBuilder m;
  const int twig = m.AddMaterial(Lit({0.45f, 0.3f, 0.18f, 1}, 0.4f));
  const int wool = m.AddMaterial(Lit(kWool, 0.4f));
  AddStick(m, kShoulder, kWrist, 0.05f, 5, twig);
  m.AddSphere(kMitten, {0.13f, 0.17f, 0.16f}, 5, 8, wool);
  m.AddSphere(kMitten + V3{0.02f, 0.11f, 0.08f}, {0.06f, 0.08f, 0.06f}, 4, 6, wool);  // thumb
  if (right) m.MirrorX();
  return m;
}

// A carrot from just inside the face, pointing along -z.
MeshBuilder Nose() {
  MeshBuilder m;
  const int carrot = m.AddMaterial(Lit({1.0f, 0.52f, 0.12f, 1}, 0.4f));
  const int mark = m.Mark();
  m.AddFrustum({0, -0.12f, 0}, 0.62f, 0.1f, 0.0f, 8, carrot);
  m.RotateXFrom(mark, -std::numbers::pi_v<float> / 2, {0, 0, 0});
  return m;
}

// A scarf around the neck (0.7 above the muffler's origin) with one end
// hanging down the front.
MeshBuilder Muffler() {
  MeshBuilder m;
  const int wool = m.AddMaterial(Lit(kWool, 0.4f));
  const int stripe = m.AddMaterial(Lit({1.0f, 0.9f, 0.85f, 1}, 0.4f));
  m.AddTorus({0, 0.7f, 0}, 0.45f, 0.22f, 16, wool);
  m.AddTorus({0, 0.7f, 0}, 0.46f, 0.08f, 16, stripe);
  AddStick(m, {-0.35f, 0.66f, -0.3f}, {-0.7f, 0.18f, -0.55f}, 0.1f, 4, wool);
  return m;
}

// A bucket upside down on the head, tipped back.
MeshBuilder Bucket() {
  MeshBuilder m;
  const int paint = m.AddMaterial(Lit({0.22f, 0.5f, 0.95f, 1}, 0.4f));
  const int rim = m.AddMaterial(Lit({0.6f, 0.8f, 1.0f, 1}, 0.4f));
  const int mark = m.Mark();
  const V3 base{0, 0.38f, -0.15f};
  m.AddFrustum(base, 0.55f, 0.42f, 0.32f, 12, paint);
  m.AddTorus(base + V3{0, 0.03f, 0}, 0.43f, 0.07f, 12, rim);
  m.RotateXFrom(mark, 0.3f, base);
  return m;
}

}  // namespace

std::vector<GeneratedModel> SnowmanModels() {
  std::vector<GeneratedModel> out;
  out.push_back({ModelId::Body, Body()});
  out.push_back({ModelId::LeftHand, Hand(false)});
  out.push_back({ModelId::RightHand, Hand(true)});
  out.push_back({ModelId::Nose, Nose()});
  out.push_back({ModelId::Muffler, Muffler()});
  out.push_back({ModelId::Bucket, Bucket()});
  return out;
}

}  // namespace assetgen
