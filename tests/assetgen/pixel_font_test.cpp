// The one lettering of the game must keep every letter and digit apart, also
// at a glance from the camera's low, side-on view of the 3D text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_manifest.h"
#include "generated_material.h"
#include "pixel_font.h"

namespace {

// Whether (x, y) lies inside the triangle seen along z.
bool Inside(const Triangle& t, float x, float y) {
  const auto side = [&](Vec3 a, Vec3 b) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); };
  const float s0 = side(t.a, t.b), s1 = side(t.b, t.c), s2 = side(t.c, t.a);
  return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

int PixelsApart(char a, char b) {
  const assetgen::Glyph& ga = assetgen::GlyphFor(a);
  const assetgen::Glyph& gb = assetgen::GlyphFor(b);
  int apart = 0;
  for (int row = 0; row < assetgen::kGlyphHeight; ++row) {
    for (int col = 0; col < assetgen::kGlyphWidth; ++col) apart += ga[row][col] != gb[row][col];
  }
  return apart;
}

// Two pixels apart (O and D differed only in their left corners) is lost in
// the block sides the camera sees; three is the least a pair keeps.
TEST(PixelFont, EveryTwoLettersOrDigitsDifferInAtLeastThreePixels) {
  for (size_t i = 0; i < kAlphabet.size(); ++i) {
    for (size_t j = i + 1; j < kAlphabet.size(); ++j) {
      EXPECT_GE(PixelsApart(kAlphabet[i], kAlphabet[j]), 3) << kAlphabet[i] << " and " << kAlphabet[j];
    }
  }
}

TEST(PixelFont, LookalikePairsStayFarApart) {
  const struct {
    char a, b;
    int atLeast;
  } pairs[] = {{'O', 'D', 6}, {'O', '0', 3}, {'B', '8', 3}, {'S', '5', 6}, {'O', 'Q', 3}, {'I', '1', 6}};
  for (const auto& p : pairs) EXPECT_GE(PixelsApart(p.a, p.b), p.atLeast) << p.a << " and " << p.b;
}

// The lettering rounds its outer corners with slanted faces: without them a
// round glyph's one-pixel notches vanish behind the block sides.
TEST(PixelFont, RoundGlyphsHaveBevelledCornersAndSquareOnesNone) {
  const struct {
    const char* path;
    bool round;
  } models[] = {{ModelPath(ModelId::Digit0), true},
                {ModelPath(ModelId::Digit8), true},
                {ModelPath(ModelId::GameOver), true},
                {ModelPath(ModelId::Digit1), false}};
  for (const auto& m : models) {
    const LoadedModel model = LoadModel(m.path);
    ASSERT_NE(model.scene, nullptr) << m.path;
    bool slanted = false;
    for (unsigned i = 0; i < model.scene->mNumMeshes; ++i) {
      const aiMesh* mesh = model.scene->mMeshes[i];
      for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
        const aiVector3D& n = mesh->mNormals[v];
        slanted |= std::abs(n.x) > 0.5f && std::abs(n.y) > 0.5f;
      }
    }
    EXPECT_EQ(slanted, m.round) << m.path;
  }
}

// A letter's front is built of a few rectangles rather than a square per
// font pixel: a point inside every filled pixel of each digit must lie under
// exactly one front triangle (none is a hole, two an overlap). The point is
// off every diagonal a rectangle of whole pixels can have.
TEST(PixelFont, EachDigitsFrontCoversItsPixelsOnce) {
  for (char d = '0'; d <= '9'; ++d) {
    const std::string path = ModelPath(DigitModel(d - '0'));
    const LoadedModel m = LoadModel(path);
    ASSERT_NE(m.scene, nullptr) << path;
    float front = 1e9f;
    for (const Triangle& t : m.triangles) front = std::min({front, t.a.z, t.b.z, t.c.z});
    std::vector<Triangle> faces;
    for (const Triangle& t : m.triangles) {
      if (t.a.z == front && t.b.z == front && t.c.z == front) faces.push_back(t);
    }
    // Every digit spans all seven rows and is centred on x = 0.
    const float p = m.bounds.Height() / assetgen::kGlyphHeight;
    const float left = -assetgen::TextColumns(std::string_view(&d, 1)) * p / 2;
    const assetgen::Glyph& glyph = assetgen::GlyphFor(d);
    for (int row = 0; row < assetgen::kGlyphHeight; ++row) {
      for (int col = 0; col < assetgen::kGlyphWidth; ++col) {
        if (glyph[row][col] != '#') continue;
        const float x = left + (col + 0.3137f) * p, y = (assetgen::kGlyphHeight / 2.0f - row - 0.5821f) * p;
        int covering = 0;
        for (const Triangle& t : faces) covering += Inside(t, x, y);
        EXPECT_EQ(covering, 1) << d << " row " << row << " column " << col;
      }
    }
  }
}

}  // namespace

