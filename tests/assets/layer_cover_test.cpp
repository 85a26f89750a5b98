#include "assets/layer_cover.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A layer as the generator makes it: x -1..1, y 0 (bottom) to 8 (top), v 0 at
// the top to 1 at the bottom, over a texture 4 texels wide and 8 tall whose
// rows from `firstOpaque` down are opaque and the rows above see-through.
struct Fixture {
  ModelFile file;
  ImageData texture;
};

void AddRectangle(ModelFile& f, float x0, float x1, float bottom, float top) {
  const auto base = static_cast<uint32_t>(f.mesh.vertices.size());
  const auto vOf = [](float y) { return (8 - y) / 8; };
  const auto uOf = [](float x) { return (x + 1) / 2; };
  f.mesh.vertices.push_back({{x0, bottom, 0}, {0, 0, -1}, uOf(x0), vOf(bottom)});
  f.mesh.vertices.push_back({{x0, top, 0}, {0, 0, -1}, uOf(x0), vOf(top)});
  f.mesh.vertices.push_back({{x1, top, 0}, {0, 0, -1}, uOf(x1), vOf(top)});
  f.mesh.vertices.push_back({{x1, bottom, 0}, {0, 0, -1}, uOf(x1), vOf(bottom)});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) f.mesh.indices.push_back(base + i);
  f.triangles.push_back({{x0, bottom, 0}, {x0, top, 0}, {x1, top, 0}});
  f.triangles.push_back({{x0, bottom, 0}, {x1, top, 0}, {x1, bottom, 0}});
}

Fixture Layer(int firstOpaque) {
  Fixture f;
  AddRectangle(f.file, -1, 1, 0, 8);
  f.file.mesh.subsets = {{0, static_cast<uint32_t>(f.file.mesh.indices.size())}};
  f.texture = {4, 8, {}};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x)
      f.texture.rgba.insert(f.texture.rgba.end(),
                            {10, 20, 30, uint8_t(y >= firstOpaque ? 255 : 0)});
  return f;
}

void SetAlpha(ImageData& image, int x, int y, uint8_t alpha) {
  image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3] = alpha;
}

// From the middle of the first opaque row (v = (row + 0.5) / 8, model y =
// 8 - 8v) down to half a row above the edge, where the sampler wraps.
TEST(LayerCover, ReachesFromTheFirstWhollyOpaqueRowToTheLastHalfRow) {
  const struct {
    int firstOpaque;
    float top;
  } cases[] = {{5, 2.5f}, {0, 7.5f}, {6, 1.5f}};
  for (const auto& c : cases) {
    const Fixture f = Layer(c.firstOpaque);
    const LayerCover cover = CoverOf(f.file, f.texture);
    EXPECT_TRUE(cover.hides) << "opaque from row " << c.firstOpaque;
    EXPECT_FLOAT_EQ(cover.top, c.top) << "opaque from row " << c.firstOpaque;
    EXPECT_FLOAT_EQ(cover.bottom, 0.5f) << "opaque from row " << c.firstOpaque;
  }
}

TEST(LayerCover, OneSeeThroughTexelHigherUpMovesTheTopDown) {
  Fixture f = Layer(2);
  SetAlpha(f.texture, 3, 4, 254);
  const LayerCover cover = CoverOf(f.file, f.texture);
  ASSERT_TRUE(cover.hides);
  EXPECT_FLOAT_EQ(cover.top, 2.5f);  // row 5 is the first row below it
}

// The layers the generator cuts keep the opaque rows as rectangles side by
// side: together they still cover the whole width.
TEST(LayerCover, RectanglesSideBySideCoverLikeOneQuad) {
  Fixture f = Layer(4);
  f.file = {};
  AddRectangle(f.file, -1, -0.5f, 0, 6);
  AddRectangle(f.file, -0.5f, 1, 0, 4);
  f.file.mesh.subsets = {{0, static_cast<uint32_t>(f.file.mesh.indices.size())}};
  const LayerCover cover = CoverOf(f.file, f.texture);
  ASSERT_TRUE(cover.hides);
  EXPECT_FLOAT_EQ(cover.top, 3.5f);
}

TEST(LayerCover, HidesNothingUnlessTheWholeWidthIsOpaqueAndFlatDownToTheEdge) {
  const struct {
    const char* name;
    void (*spoil)(Fixture&);
  } cases[] = {
      {"last row has a see-through texel", [](Fixture& f) { SetAlpha(f.texture, 2, 7, 0); }},
      {"only the last row, which wraps",
       [](Fixture& f) {
         for (int y = 3; y < 7; ++y) SetAlpha(f.texture, 0, y, 0);
       }},
      {"no texel at all", [](Fixture& f) { f.texture = {}; }},
      {"texels missing", [](Fixture& f) { f.texture.rgba.resize(16); }},
      {"two subsets",
       [](Fixture& f) {
         f.file.mesh.subsets.push_back({6, 0});
       }},
      {"not flat", [](Fixture& f) { f.file.mesh.vertices[2].position.z = 0.5f; }},
      {"v grows upwards",
       [](Fixture& f) {
         for (MeshVertex& v : f.file.mesh.vertices) v.v = 1 - v.v;
       }},
      {"v does not follow the height", [](Fixture& f) { f.file.mesh.vertices[1].v = 0.2f; }},
      {"one v only",
       [](Fixture& f) {
         for (MeshVertex& v : f.file.mesh.vertices) v.v = 0.5f;
       }},
      {"narrower than -1..1",
       [](Fixture& f) {
         f.file = {};
         AddRectangle(f.file, -1, 0.9f, 0, 8);
         f.file.mesh.subsets = {{0, 6}};
       }},
      {"a hole in the opaque rows",
       [](Fixture& f) {
         f.file = {};
         AddRectangle(f.file, -1, 0, 0, 8);
         AddRectangle(f.file, 0.2f, 1, 0, 8);
         f.file.mesh.subsets = {{0, 12}};
       }},
      {"a position that is not a number",
       [](Fixture& f) { f.file.mesh.vertices[3].position.y = std::nanf(""); }},
  };
  for (const auto& c : cases) {
    Fixture f = Layer(3);
    c.spoil(f);
    EXPECT_FALSE(CoverOf(f.file, f.texture).hides) << c.name;
  }
}

}  // namespace
