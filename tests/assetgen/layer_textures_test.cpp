// Background layers and the cloud: the layer quads cover the view at their
// distance when the game scales and repeats them, the see-through layers
// hold the key colour and the opaque ones never do, and every layer repeats
// without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "assets/asset_manifest.h"
#include "generated_material.h"

namespace {

bool IsKey(const Rgba8& p) { return p.r == 255 && p.g == 0 && p.b == 110 && p.a == 255; }

// The texture the layer's model names, which must be the one the manifest
// gives the layer.
LoadedImage LayerImage(const BackgroundLayer& l, const LoadedModel& m) {
  aiString name;
  if (m.scene == nullptr || m.scene->mNumMaterials == 0 ||
      m.scene->mMaterials[0]->GetTexture(aiTextureType_DIFFUSE, 0, &name) != AI_SUCCESS) {
    return {};
  }
  EXPECT_STREQ(name.C_Str(), l.texture);
  return LoadImage(GameRoot() / name.C_Str());
}

class LayerModel : public testing::TestWithParam<BackgroundLayer> {};

// Two copies, a period apart, tile only if the model is exactly 2 wide.
TEST_P(LayerModel, IsTwoUnitsWideAndCoversTheViewAtItsDistance) {
  const BackgroundLayer& l = GetParam();
  const LoadedModel m = LoadModel(ModelPath(l.model));
  ASSERT_NE(m.scene, nullptr);
  EXPECT_FLOAT_EQ(m.bounds.lo.x, -1);
  EXPECT_FLOAT_EQ(m.bounds.hi.x, 1);
  const float half = (l.z + 15) * std::tan(0.5236f);
  EXPECT_LE(l.y + l.scale * m.bounds.lo.y, 7 - half) << "the view's bottom edge shows past the layer";
  EXPECT_GE(l.y + l.scale * m.bounds.hi.y, 7 + half) << "the view's top edge shows past the layer";
  // Depth 0 in model space keeps the layer at the z the game gives it.
  EXPECT_FLOAT_EQ(m.bounds.lo.z, 0);
  EXPECT_FLOAT_EQ(m.bounds.hi.z, 0);
}

TEST_P(LayerModel, KeyColourOnlyWhereTheLayerIsSeeThrough) {
  const BackgroundLayer& l = GetParam();
  const LoadedImage img = LayerImage(l, LoadModel(ModelPath(l.model)));
  ASSERT_GT(img.width, 0);
  size_t keyed = 0;
  for (const Rgba8& p : img.pixels) {
    keyed += IsKey(p);
    EXPECT_EQ(p.a, 255);
  }
  if (!l.keyed) {
    EXPECT_EQ(keyed, 0u);
    return;
  }
  EXPECT_GT(keyed, img.pixels.size() / 10);
  EXPECT_LT(keyed, img.pixels.size() * 9 / 10);
  // Above the scenery the top row is open sky; the bottom row is solid, so
  // gaps in the course show land rather than what lies behind.
  int openTop = 0;
  for (int x = 0; x < img.width; ++x) openTop += IsKey(img.at(x, 0));
  EXPECT_GT(openTop, img.width * 8 / 10);
  for (int x = 0; x < img.width; ++x) ASSERT_FALSE(IsKey(img.at(x, img.height - 1))) << "column " << x;
}

// The right edge of one copy meets the left edge of the next.
TEST_P(LayerModel, RepeatsWithoutASeam) {
  const BackgroundLayer& l = GetParam();
  const LoadedImage img = LayerImage(l, LoadModel(ModelPath(l.model)));
  ASSERT_GT(img.width, 0);
  int differing = 0;
  for (int y = 0; y < img.height; ++y) {
    const Rgba8 a = img.at(0, y), b = img.at(img.width - 1, y);
    const int d = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    differing += d > 60;
  }
  EXPECT_LE(differing, img.height / 50);
}

// The layer's triangles in texture space: how many cover each texel centre.
std::vector<int> TexelCoverage(const LoadedModel& m, int width, int height) {
  std::vector<int> covered(static_cast<size_t>(width) * height, 0);
  for (unsigned i = 0; i < m.scene->mNumMeshes; ++i) {
    const aiMesh& mesh = *m.scene->mMeshes[i];
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
      aiVector3D t[3];
      for (int k = 0; k < 3; ++k) {
        const aiVector3D uv = mesh.mTextureCoords[0][mesh.mFaces[f].mIndices[k]];
        t[k] = {uv.x * width, uv.y * height, 0};
      }
      const auto side = [](aiVector3D a, aiVector3D b, float x, float y) {
        return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
      };
      const int x0 = static_cast<int>(std::floor(std::min({t[0].x, t[1].x, t[2].x})));
      const int x1 = static_cast<int>(std::ceil(std::max({t[0].x, t[1].x, t[2].x})));
      const int y0 = static_cast<int>(std::floor(std::min({t[0].y, t[1].y, t[2].y})));
      const int y1 = static_cast<int>(std::ceil(std::max({t[0].y, t[1].y, t[2].y})));
      for (int y = std::max(y0, 0); y < std::min(y1, height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) {
          // Just off the centre, so no point lies on a shared diagonal.
          const float cx = x + 0.5f + 1.0f / 512, cy = y + 0.5f + 1.0f / 256;
          const float a = side(t[0], t[1], cx, cy), b = side(t[1], t[2], cx, cy), c = side(t[2], t[0], cx, cy);
          if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0)) ++covered[static_cast<size_t>(y) * width + x];
        }
      }
    }
  }
  return covered;
}

// Texels of a layer's texture per pixel of the 640 x 480 view at its
// distance, the larger of across and down.
float TexelsPerPixel(const BackgroundLayer& l, const LoadedModel& m, const LoadedImage& img) {
  const float pixelsPerUnit = 480 / (2 * (l.z + 15) * std::tan(0.5236f));
  const float across = img.width / (m.bounds.Width() * l.scale);
  const float down = img.height / (m.bounds.Height() * l.scale);
  return std::max(across, down) / pixelsPerUnit;
}

// A see-through layer is drawn only where its texture can show, to spare a
// software rasteriser, but over every texel that filtering can blend into a
// pixel, and never twice over one texel, which would blend it twice. Seen
// at up to a texel per pixel, a bilinear read reaches one texel; at up to
// two, the second mip level adds up to three (wrapping as the sampler does).
// An opaque layer is one whole quad.
TEST_P(LayerModel, DrawnOnceWhereverItsTextureCanShow) {
  const BackgroundLayer& l = GetParam();
  const LoadedModel m = LoadModel(ModelPath(l.model));
  const LoadedImage img = LayerImage(l, m);
  ASSERT_GT(img.width, 0);
  const float texelsPerPixel = TexelsPerPixel(l, m, img);
  ASSERT_LT(texelsPerPixel, 2) << "seen through a third mip level";
  const int reach = texelsPerPixel <= 1 ? 1 : 3;
  const std::vector<int> covered = TexelCoverage(m, img.width, img.height);
  size_t drawn = 0;
  int missing = 0, twice = 0;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const int count = covered[static_cast<size_t>(y) * img.width + x];
      drawn += count > 0;
      twice += count > 1;
      if (count > 0) continue;
      for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
          missing += !IsKey(img.at((x + dx + img.width) % img.width, (y + dy + img.height) % img.height));
    }
  }
  EXPECT_EQ(missing, 0) << "texels that can show are not drawn";
  EXPECT_EQ(twice, 0) << "texels drawn twice";
  if (l.keyed) {
    EXPECT_LT(drawn, img.pixels.size() * 8 / 10) << "hardly anything left out";
  } else {
    EXPECT_EQ(drawn, img.pixels.size());
    EXPECT_EQ(m.scene->mMeshes[0]->mNumFaces, 2u);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLayer, LayerModel, testing::ValuesIn(kBackgroundLayers),
                         [](const testing::TestParamInfo<BackgroundLayer>& info) {
                           return std::filesystem::path(ModelPath(info.param.model)).stem().string();
                         });

uint32_t Le32(const std::vector<unsigned char>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The game creates the cloud texture at 128 x 128 without scaling, from a
// 24-bit bitmap, and adds it to the scene: black must add nothing.
TEST(Cloud, IsA128Square24BitBitmapOfASoftWhiteCloudOnBlack) {
  const auto path = GameRoot() / kCloudTextureFile;
  std::ifstream file(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), {});
  ASSERT_GE(bytes.size(), 54u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(Le32(bytes, 18), 128u);                        // width
  EXPECT_EQ(Le32(bytes, 22), 128u);                        // height
  EXPECT_EQ(bytes[28] | bytes[29] << 8, 24);               // bits per pixel
  EXPECT_EQ(Le32(bytes, 30), 0u);                          // uncompressed
  EXPECT_EQ(bytes.size(), Le32(bytes, 10) + 128u * 128 * 3);  // rows need no padding at 128

  const LoadedImage img = LoadImage(path);
  ASSERT_EQ(img.width, 128);
  for (int i = 0; i < 128; ++i) {
    for (const Rgba8& p : {img.at(i, 0), img.at(i, 127), img.at(0, i), img.at(127, i)}) {
      ASSERT_EQ(p.r + p.g + p.b, 0) << "the border must be black";
    }
  }
  const Rgba8 centre = img.at(64, 64);
  EXPECT_GT(centre.r, 200);
  EXPECT_EQ(centre.r, centre.g);
  EXPECT_EQ(centre.g, centre.b);
  // Soft: from the centre outwards the brightness falls off gradually.
  int steepest = 0;
  for (int x = 64; x < 127; ++x) steepest = std::max(steepest, img.at(x, 64).r - img.at(x + 1, 64).r);
  EXPECT_LT(steepest, 40);
}

}  // namespace
