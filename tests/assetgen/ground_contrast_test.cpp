// The tops of the ground blocks must read against the scenery behind them:
// where a top's far edge meets the background on screen, the lit top and
// every layer that shows there differ clearly in colour (CIE76 delta E in
// L*a*b*, where about 2 is the smallest difference anyone sees).
//
// Colours are what the game shows: a top is its texture times the material's
// emissive plus its diffuse lit by the game's light straight from above and
// in front; a layer is drawn faded, its emissive set to its diffuse, so it
// shows its texture as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/asset_manifest.h"
#include "generated_material.h"

namespace {

constexpr float kEyeY = 7, kEyeZ = -15;
constexpr float kPixelsPerUnitAtOne = 415.69f;  // 240 / tan(30 degrees)
constexpr float kTopFarZ = 3.5f;
// The light shines along (0, -0.4, 0.3): a top (normal +y) takes 0.8 of it.
constexpr float kTopLight = 0.8f;
// Screen rows just above a top's far edge that count as its background.
constexpr float kBandPixels = 10;
// Layers that fill less of that band than this are specks, not background.
constexpr float kLeastShare = 0.05f;
constexpr double kLeastDeltaE = 25;

const char* const kThemeNames[] = {"meadow", "red earth", "sand and sea", "ice"};

// Block heights run 0 to 8 in steps of 2; the top is one unit higher.
const float kTopHeights[] = {1, 3, 5, 7, 9};

struct Colour {
  double r = 0, g = 0, b = 0;  // 0..255
};

struct Lab {
  double l, a, b;
};

double Linear(double c) {
  c /= 255;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Lab ToLab(Colour c) {
  const double r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double DeltaE(Colour p, Colour q) {
  const Lab a = ToLab(p), b = ToLab(q);
  return std::sqrt((a.l - b.l) * (a.l - b.l) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

double Luma(Colour c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

bool IsKey(const Rgba8& p) { return p.r == 255 && p.g == 0 && p.b == 110; }

std::string TextureOf(const LoadedModel& m, unsigned material) {
  aiString name;
  m.scene->mMaterials[material]->GetTexture(aiTextureType_DIFFUSE, 0, &name);
  return name.C_Str();
}

// The lit top, averaged over its texture.
Colour LitTop(const char* ground) {
  const LoadedModel m = LoadModel(ground);
  EXPECT_NE(m.scene, nullptr) << ground;
  if (m.scene == nullptr) return {};
  // The top is the first material: the one whose texture is named ..._Top.
  for (unsigned i = 0; i < m.scene->mNumMaterials; ++i) {
    const std::string texture = TextureOf(m, i);
    if (texture.find("_Top") == std::string::npos) continue;
    aiColor4D diffuse, emissive;
    m.scene->mMaterials[i]->Get(AI_MATKEY_COLOR_DIFFUSE, diffuse);
    m.scene->mMaterials[i]->Get(AI_MATKEY_COLOR_EMISSIVE, emissive);
    const LoadedImage img = LoadImage(GameRoot() / texture);
    Colour sum;
    for (const Rgba8& p : img.pixels) {
      sum.r += std::min<double>(255.0, p.r * (emissive.r + diffuse.r * kTopLight));
      sum.g += std::min<double>(255.0, p.g * (emissive.g + diffuse.g * kTopLight));
      sum.b += std::min<double>(255.0, p.b * (emissive.b + diffuse.b * kTopLight));
    }
    const double n = static_cast<double>(img.pixels.size());
    return {sum.r / n, sum.g / n, sum.b / n};
  }
  ADD_FAILURE() << ground << " has no top texture";
  return {};
}

// One layer's texels in the world heights from lo to hi at its distance: how
// much of them is solid, and their mean colour.
struct Share {
  double solid = 0;
  Colour colour;
};

class LayerImage {
 public:
  explicit LayerImage(const BackgroundLayer& l) : layer_(l), model_(LoadModel(ModelPath(l.model))) {
    EXPECT_NE(model_.scene, nullptr) << ModelPath(l.model);
    if (model_.scene == nullptr) return;
    image_ = LoadImage(GameRoot() / TextureOf(model_, 0));
  }

  Share Between(float lo, float hi) const {
    Share s;
    if (image_.width == 0) return s;
    const float top = layer_.y + model_.bounds.hi.y * layer_.scale;
    const float bottom = layer_.y + model_.bounds.lo.y * layer_.scale;
    long solid = 0, all = 0;
    for (int row = 0; row < image_.height; ++row) {
      const float y = top - (row + 0.5f) / static_cast<float>(image_.height) * (top - bottom);
      if (y < lo || y > hi) continue;
      for (int x = 0; x < image_.width; ++x) {
        const Rgba8& p = image_.at(x, row);
        ++all;
        if (IsKey(p)) continue;
        ++solid;
        s.colour.r += p.r;
        s.colour.g += p.g;
        s.colour.b += p.b;
      }
    }
    if (solid > 0) s.colour = {s.colour.r / solid, s.colour.g / solid, s.colour.b / solid};
    s.solid = all > 0 ? static_cast<double>(solid) / static_cast<double>(all) : 0;
    return s;
  }

 private:
  BackgroundLayer layer_;
  LoadedModel model_;
  LoadedImage image_;
};

// World height at distance z seen on the same screen row as height y at
// distance zFrom.
float AlongSightLine(float y, float zFrom, float z) { return kEyeY + (y - kEyeY) * (z - kEyeZ) / (zFrom - kEyeZ); }

TEST(GroundContrast, EveryTopReadsAgainstTheLayersBehindIt) {
  for (int theme = 0; theme < 4; ++theme) {
    const Colour top = LitTop(ModelPath(GroundModel(theme + 1)));
    std::vector<std::pair<const BackgroundLayer*, LayerImage>> layers;
    for (const BackgroundLayer& l : kBackgroundLayers) {
      if (l.theme == theme) layers.emplace_back(&l, LayerImage(l));
    }
    double least = 1e9;
    for (float height : kTopHeights) {
      // The band of screen rows just above the top's far edge, at each
      // layer's distance; nearer layers cover farther ones.
      double uncovered = 1;
      for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        const BackgroundLayer& l = *it->first;
        const float lo = AlongSightLine(height, kTopFarZ, l.z);
        const float hi = lo + kBandPixels * (l.z - kEyeZ) / kPixelsPerUnitAtOne;
        const Share share = it->second.Between(lo, hi);
        const double shown = uncovered * share.solid;
        uncovered -= shown;
        if (shown < kLeastShare) continue;
        const double e = DeltaE(top, share.colour);
        least = std::min(least, e);
        EXPECT_GE(e, kLeastDeltaE) << kThemeNames[theme] << " top at " << height << " against " << ModelPath(l.model)
                                   << " (" << static_cast<int>(100 * shown) << "% of the band)";
        std::printf("%-12s top %.0f: %-32s %3.0f%% of the band, delta E %5.1f, luma %5.1f against %5.1f\n",
                    kThemeNames[theme], height, ModelPath(l.model), 100 * shown, e, Luma(top), Luma(share.colour));
      }
    }
    std::printf("%-12s least delta E %.1f\n", kThemeNames[theme], least);
  }
}

}  // namespace
