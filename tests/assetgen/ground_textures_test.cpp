// Ground faces sampled the way the game samples them: wrap addressing over a
// full box-filtered mip chain, bilinear within each level. A face whose
// texture coordinates cover only part of its image must never see, at any
// level, texels from beyond that part: those belong to another surface (the
// grass seen on a block's brown side, as a thin line where two tiles meet).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "assets/asset_manifest.h"
#include "generated_material.h"

namespace {

struct Level {
  int width = 0, height = 0;
  std::vector<std::array<float, 4>> texels;
  const std::array<float, 4>& at(int x, int y) const { return texels[static_cast<size_t>(y) * width + x]; }
};

bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Level 0 down to 1 x 1, each texel the mean of the 2 x 2 (or 2 x 1) below.
std::vector<Level> MipChain(const LoadedImage& img) {
  std::vector<Level> chain(1);
  chain[0] = {img.width, img.height, {}};
  for (const Rgba8& p : img.pixels) chain[0].texels.push_back({float(p.r), float(p.g), float(p.b), float(p.a)});
  while (chain.back().width > 1 || chain.back().height > 1) {
    const Level& up = chain.back();
    Level down{std::max(up.width / 2, 1), std::max(up.height / 2, 1), {}};
    const int sx = up.width / down.width, sy = up.height / down.height;
    for (int y = 0; y < down.height; ++y) {
      for (int x = 0; x < down.width; ++x) {
        std::array<float, 4> sum{};
        for (int j = 0; j < sy; ++j) {
          for (int i = 0; i < sx; ++i) {
            for (int c = 0; c < 4; ++c) sum[static_cast<size_t>(c)] += up.at(x * sx + i, y * sy + j)[static_cast<size_t>(c)];
          }
        }
        for (float& s : sum) s /= static_cast<float>(sx * sy);
        down.texels.push_back(sum);
      }
    }
    chain.push_back(std::move(down));
  }
  return chain;
}

struct Span {
  float lo, hi;  // texture coordinate range of one face along one axis
};

// The two texel lines a bilinear read at coordinate c touches (with their
// weights) in a level `size` texels long.
struct Taps {
  int first;
  float secondWeight;
};
Taps TapsAt(float c, int size) {
  const float t = c * static_cast<float>(size) - 0.5f;
  return {static_cast<int>(std::floor(t)), t - std::floor(t)};
}

// Texel lines whose centres the span covers; the nearest one when it covers
// none (a span narrower than a texel of a small level).
std::pair<int, int> LinesInside(Span s, int size) {
  const int lo = static_cast<int>(std::ceil(s.lo * size - 0.5f));
  const int hi = static_cast<int>(std::floor(s.hi * size - 0.5f));
  if (lo <= hi) return {std::clamp(lo, 0, size - 1), std::clamp(hi, 0, size - 1)};
  const int mid = std::clamp(static_cast<int>(std::lround((s.lo + s.hi) / 2 * size - 0.5f)), 0, size - 1);
  return {mid, mid};
}

float LineDifference(const Level& level, bool rows, int a, int b) {
  float worst = 0;
  const int length = rows ? level.width : level.height;
  for (int i = 0; i < length; ++i) {
    const auto& p = rows ? level.at(i, a) : level.at(a, i);
    const auto& q = rows ? level.at(i, b) : level.at(b, i);
    for (size_t c = 0; c < 4; ++c) worst = std::max(worst, std::abs(p[c] - q[c]));
  }
  return worst;
}

// At both ends of the span, on every level, each line a wrapped read touches
// must hold what the nearest line inside the span holds.
void ExpectNoReadPastSpan(const std::vector<Level>& chain, Span span, bool rows, const std::string& what) {
  if (span.lo <= 0 && span.hi >= 1) return;  // the face repeats the whole image
  for (size_t k = 0; k < chain.size(); ++k) {
    const Level& level = chain[k];
    const int size = rows ? level.height : level.width;
    const auto [inLo, inHi] = LinesInside(span, size);
    for (float end : {span.lo, span.hi}) {
      const Taps taps = TapsAt(end, size);
      for (int tap = 0; tap < 2; ++tap) {
        if ((tap == 0 ? 1 - taps.secondWeight : taps.secondWeight) <= 0) continue;
        const int line = taps.first + tap;
        const int wrapped = ((line % size) + size) % size;
        const int clamped = std::clamp(line, inLo, inHi);
        ASSERT_LE(LineDifference(level, rows, wrapped, clamped), 0.5f)
            << what << (rows ? " v " : " u ") << span.lo << ".." << span.hi << " mip " << k << " reads line "
            << wrapped << " for " << clamped;
      }
    }
  }
}

class GroundTextures : public testing::TestWithParam<const char*> {};

TEST_P(GroundTextures, NoFaceReadsBeyondItsPartOfTheImageAtAnyMipLevel) {
  const LoadedModel m = LoadModel(GetParam());
  ASSERT_NE(m.scene, nullptr);
  std::map<std::string, std::vector<Level>> chains;
  size_t checkedFaces = 0;
  for (unsigned i = 0; i < m.scene->mNumMeshes; ++i) {
    const aiMesh* mesh = m.scene->mMeshes[i];
    aiString name;
    ASSERT_EQ(m.scene->mMaterials[mesh->mMaterialIndex]->GetTexture(aiTextureType_DIFFUSE, 0, &name), AI_SUCCESS);
    const std::string file = name.C_Str();
    if (chains.count(file) == 0) {
      const LoadedImage img = LoadImage(GameRoot() / file);
      ASSERT_TRUE(PowerOfTwo(img.width) && PowerOfTwo(img.height)) << file << " " << img.width << "x" << img.height;
      chains[file] = MipChain(img);
    }
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
      Span u{2, -1}, v{2, -1};
      for (unsigned k = 0; k < mesh->mFaces[f].mNumIndices; ++k) {
        const aiVector3D uv = mesh->mTextureCoords[0][mesh->mFaces[f].mIndices[k]];
        u = {std::min(u.lo, uv.x), std::max(u.hi, uv.x)};
        v = {std::min(v.lo, uv.y), std::max(v.hi, uv.y)};
      }
      ExpectNoReadPastSpan(chains[file], u, false, file);
      ExpectNoReadPastSpan(chains[file], v, true, file);
      if (HasFatalFailure()) return;
      ++checkedFaces;
    }
  }
  EXPECT_GT(checkedFaces, 60u);
}

// Four texels wide, eight high; the lower half either differs from the upper
// or mirrors it.
LoadedImage TwoHalves(bool mirrored) {
  LoadedImage img;
  img.width = 4;
  img.height = 8;
  for (int y = 0; y < 8; ++y) {
    const int from = mirrored && y >= 4 ? 7 - y : y;
    const auto shade = static_cast<unsigned char>(from < 4 ? 40 * from : 250 - 10 * from);
    for (int x = 0; x < 4; ++x) img.pixels.push_back({shade, shade, shade, 255});
  }
  return img;
}

// The check itself: a face over the top half of an image whose halves differ
// reads the lower half at the seam; over the top half of an image mirrored
// top to bottom, it never does.
TEST(GroundTextures, SeamCheckTellsAGutterFromABleed) {
  EXPECT_FATAL_FAILURE(ExpectNoReadPastSpan(MipChain(TwoHalves(false)), {0, 0.5f}, true, "halves"), "reads line");
  ExpectNoReadPastSpan(MipChain(TwoHalves(true)), {0, 0.5f}, true, "mirrored");
}

INSTANTIATE_TEST_SUITE_P(FourThemes, GroundTextures,
                         testing::Values(ModelPath(ModelId::Ground1), ModelPath(ModelId::Ground2),
                                         ModelPath(ModelId::Ground3), ModelPath(ModelId::Ground4)));

}  // namespace
