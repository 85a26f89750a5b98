// The one lettering of the game must keep every letter and digit apart, also
// at a glance from the camera's low, side-on view of the 3D text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "generated_material.h"
#include "pixel_font.h"

namespace {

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
  } models[] = {{"Material/Score/No_0.x", true},
                {"Material/Score/No_8.x", true},
                {"Material/Screen/GameOver.x", true},
                {"Material/Score/No_1.x", false}};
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

}  // namespace
